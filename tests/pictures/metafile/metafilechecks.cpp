/*
 * Shares a fixture and pixel checks among the metafile tests. One helper turns the reader's
 * PictureError into its text, another starts an EMF with a brush already selected, and the rest
 * judge the pixels of a drawn image. The checks isColor, isBlank and countPixels test a point
 * against the image before reading it, so shapes that touch its edge can be checked too.
 */
#include "metafilechecks.h"

#include "pictures/metafile/metafile.h"

#include <gtest/gtest.h>

QString messageOf(const QByteArray& bytes) {
    try {
        pictures::readMetafile(bytes);
    } catch (const pictures::PictureError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

EmfWriter emfWithBrush(int32_t colorRef) {
    EmfWriter emf;
    emf.add(emrSelectObject, {nullPen});
    // The brush takes index 1, so a test that creates more objects needs other indices.
    emf.add(emrCreateBrushIndirect, {1, 0, colorRef, 0});
    emf.add(emrSelectObject, {1});
    return emf;
}

bool isColor(const QImage& image, QPoint at, QColor color) {
    return image.rect().contains(at) && image.pixelColor(at) == color;
}

bool isBlank(const QImage& image, QPoint at) {
    return !image.rect().contains(at) || qAlpha(image.pixel(at)) == 0;
}

void expectFilled(const QImage& image, QRect area, QColor color) {
    for (QPoint inside :
         {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight(), area.center()}) {
        EXPECT_TRUE(isColor(image, inside, color))
            << "at " << inside.x() << "," << inside.y() << " "
            << qPrintable(image.pixelColor(inside).name(QColor::HexArgb));
    }
    // A fill one pixel too wide on the left or right reaches the points beside the centre row.
    for (QPoint outside : {area.topLeft() - QPoint(1, 1), area.bottomRight() + QPoint(1, 1),
                           QPoint(area.left() - 1, area.center().y()),
                           QPoint(area.right() + 1, area.center().y())}) {
        EXPECT_TRUE(isBlank(image, outside)) << "at " << outside.x() << "," << outside.y();
    }
}

int countPixels(const QImage& image, QRect area, bool (*wanted)(QRgb)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The bool adds 0 or 1, so any part of the area outside the image adds nothing.
            count += image.rect().contains(x, y) && wanted(image.pixel(x, y));
        }
    }
    return count;
}

bool painted(QRgb p) {
    return qAlpha(p) != 0;
}
bool reddish(QRgb p) {
    return qAlpha(p) > 0 && qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}
bool greenish(QRgb p) {
    return qAlpha(p) > 0 && qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100;
}
bool bluish(QRgb p) {
    return qAlpha(p) > 0 && qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}
