/*
 * Compares the images and icons that the resource functions return with what Qt's reader decodes
 * from the embedded resources, pixel by pixel after conversion to one format.
 */
#include "resources.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The pixels Qt's own image reader finds in a resource of the program.
QImage readByQt(const char* path, const char* format) {
    const QImage image(QString::fromLatin1(path), format);
    // A null image would compare equal to another null one, so an unreadable resource has to fail
    // here.
    EXPECT_FALSE(image.isNull()) << path;
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(Resources, BitmapHasThePixelsOfItsFile) {
    const QImage logo = resources::bitmap(QStringLiteral("vantel"));
    ASSERT_EQ(logo.size(), QSize(46, 45));
    EXPECT_EQ(logo.convertToFormat(QImage::Format_ARGB32), readByQt(":/bitmaps/vantel", "BMP"));
    EXPECT_TRUE(resources::bitmap(QStringLiteral("nothing")).isNull());
}

TEST(Resources, IconsHaveThePixelsOfTheirFiles) {
    const struct {
        QIcon icon;
        const char* path;
        int size;
    } cases[] = {
        {resources::windowIcon(), ":/icons/window", 16},
        {resources::applicationIcon(), ":/icons/MAINICON", 32},
    };
    for (const auto& c : cases) {
        // A single available size means that the pixmap asked for below is the stored picture, not
        // a scaled one.
        EXPECT_EQ(c.icon.availableSizes(), QList<QSize>{QSize(c.size, c.size)}) << c.path;
        const QImage shown = c.icon.pixmap(c.size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, readByQt(c.path, "ICO")) << c.path;
    }
}

} // namespace
