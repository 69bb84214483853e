// The PNG images of icons and metafile bitmaps, decoded row by row: every kind
// of PNG with the pixels Qt's reader gives, and no more of them than is shown.
#include "bitmapwriter.h"
#include "pictures/decoding/pngdecoder.h"
#include "pngwriter.h"

#include <gtest/gtest.h>

#include <sstream>

using fixtures::PngLayout;
using pictures::decodePng;

namespace {

// A different colour and alpha at every pixel.
QImage translucentPattern(QSize size) {
    QImage image = fixtures::patternImage(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), (x * 7 + y * 3 + 1) & 0xFF));
        }
    return image;
}

// What Qt's own reader makes of a PNG, in the format the readers deliver.
QImage asQtReadsIt(const QByteArray& png) {
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
}

// The first pixel at which two pictures differ, or nothing.
std::string firstDifference(const QImage& got, const QImage& wanted) {
    if (got.size() != wanted.size())
        return "sizes differ";
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != wanted.pixel(x, y)) {
                std::ostringstream out;
                out << std::hex << "at " << std::dec << x << "," << y << ": " << std::hex
                    << got.pixel(x, y) << " instead of " << wanted.pixel(x, y);
                return out.str();
            }
    return {};
}

QImage converted(const QImage& image, QImage::Format format) {
    return image.convertToFormat(format);
}

} // namespace

TEST(PngDecoder, GivesEveryKindOfPngThePixelsQtGivesIt) {
    const QSize odd(13, 11); // not a multiple of the interlaced passes' steps
    const QImage pattern = translucentPattern(odd);
    QImage indexed =
        converted(fixtures::patternImage(odd.width(), odd.height()), QImage::Format_Indexed8);
    indexed.setColor(3, qRgba(10, 20, 30, 0));
    QByteArray greyAndAlpha;
    for (int i = 0; i < odd.width() * odd.height(); ++i)
        greyAndAlpha.append(char(i * 5)).append(char(255 - i));
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"RGBA", fixtures::encodePng(pattern)},
        {"RGB", fixtures::encodePng(converted(pattern, QImage::Format_RGB32))},
        {"palette with a transparent entry", fixtures::encodePng(indexed)},
        {"1 bit", fixtures::encodePng(converted(pattern, QImage::Format_Mono))},
        {"grey", fixtures::encodePng(converted(pattern, QImage::Format_Grayscale8))},
        {"grey of 16 bits", fixtures::encodePng(converted(pattern, QImage::Format_Grayscale16))},
        {"RGBA of 16 bits", fixtures::encodePng(converted(pattern, QImage::Format_RGBA64))},
        {"grey and alpha", fixtures::pngOfSamples(PngLayout{odd, 4}, greyAndAlpha)},
        {"interlaced",
         fixtures::pngOfSamples(PngLayout{odd, 6, 8, true}, fixtures::rgbaSamples(pattern))},
        // Passes without a pixel, which the data leaves out.
        {"interlaced, 1 x 1",
         fixtures::pngOfSamples(PngLayout{QSize(1, 1), 6, 8, true},
                                fixtures::rgbaSamples(pattern.copy(0, 0, 1, 1)))},
        {"interlaced, 3 x 2",
         fixtures::pngOfSamples(PngLayout{QSize(3, 2), 6, 8, true},
                                fixtures::rgbaSamples(pattern.copy(0, 0, 3, 2)))},
    };
    for (const auto& [name, png] : cases) {
        SCOPED_TRACE(name);
        const QImage wanted = asQtReadsIt(png);
        ASSERT_FALSE(wanted.isNull());
        const auto picture = decodePng(png, {});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size, wanted.size());
        EXPECT_EQ(picture->pixels.format(), QImage::Format_ARGB32);
        EXPECT_EQ(firstDifference(picture->pixels, wanted), "");
    }
}

// Twice the size that fits or more: 500 x 300 within 100 x 100 from every
// second pixel, within 40 x 40 from every sixth.
TEST(PngDecoder, PreviewsFromEveryNthPixelOfEveryNthRow) {
    const QImage pattern = translucentPattern(QSize(500, 300));
    for (const bool interlaced : {false, true}) {
        const QByteArray png = fixtures::pngOfSamples(PngLayout{pattern.size(), 6, 8, interlaced},
                                                      fixtures::rgbaSamples(pattern));
        for (const auto& [bound, step] : {std::pair{QSize(100, 100), 2}, {QSize(40, 40), 6}}) {
            SCOPED_TRACE(testing::Message() << "interlaced " << interlaced << ", step " << step);
            const auto picture = decodePng(png, bound);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->size, pattern.size());
            const QSize sampled((pattern.width() + step - 1) / step,
                                (pattern.height() + step - 1) / step);
            QImage wanted(sampled, QImage::Format_ARGB32);
            for (int y = 0; y < sampled.height(); ++y)
                for (int x = 0; x < sampled.width(); ++x)
                    wanted.setPixel(x, y, pattern.pixel(x * step, y * step));
            EXPECT_EQ(firstDifference(picture->pixels, wanted), "");
        }
    }
}

// The visible part alone needs the rows above its lower edge: a PNG whose data
// ends right below them loads, and its preview, which needs every row, is
// refused; one whose data ends a row earlier does not load.
TEST(PngDecoder, LoadsTheVisiblePartWithoutReadingTheRowsBelowIt) {
    const int visible = pictures::visibleLimit;
    const QSize size(visible + 3, visible + 10);
    QByteArray samples;
    samples.reserve(qsizetype(size.width()) * size.height() * 3);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            samples.append(char(x)).append(char(y)).append(char(x / 256 + y / 256 * 8));
    const auto rgb = [&](int x, int y) { return qRgb(x & 0xFF, y & 0xFF, x / 256 + y / 256 * 8); };

    const auto whole = decodePng(fixtures::pngOfSamples(PngLayout{size, 2}, samples), {});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size, size);
    ASSERT_EQ(whole->pixels.size(), QSize(visible, visible));
    for (const QPoint p : {QPoint(0, 0), QPoint(visible - 1, 0), QPoint(visible - 1, visible - 1),
                           QPoint(1234, 567)})
        EXPECT_EQ(whole->pixels.pixel(p), rgb(p.x(), p.y())) << p.x() << "," << p.y();

    const QByteArray endsBelowTheVisibleRows =
        fixtures::pngOfSamples(PngLayout{size, 2, 8, false, visible}, samples);
    const auto cut = decodePng(endsBelowTheVisibleRows, {});
    ASSERT_TRUE(cut);
    EXPECT_EQ(firstDifference(cut->pixels, whole->pixels), "");
    EXPECT_FALSE(decodePng(endsBelowTheVisibleRows, QSize(200, 200)));
    EXPECT_FALSE(
        decodePng(fixtures::pngOfSamples(PngLayout{size, 2, 8, false, visible - 1}, samples), {}));
}
