// Previews: the whole picture of every format, made small while it is read.
#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "metafilechecks.h"
#include "pictures/panepreview.h"
#include "pictures/pictureloader.h"
#include "pngwriter.h"
#include "tempfiles.h"
#include "wmfwriter.h"

#include <QDirIterator>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stop_token>

namespace {

constexpr QRgb background = 0xFFFF0000;
constexpr QRgb corner = 0xFF0000FF;

// Red, with the bottom-right third blue: a corner that only the whole picture shows.
QImage cornered(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter(&image).fillRect(QRect(QPoint(size.width() * 2 / 3, size.height() * 2 / 3), size),
                              QColor(corner));
    return image;
}

QByteArray metafileOf(QSize size) {
    // 10 reference pixels a millimetre: the frame, in 0.01 mm, is ten times the size.
    EmfWriter emf(QRect(QPoint(0, 0), size * 10), QRect(QPoint(0, 0), size));
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, red, 0});
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {0, 0, size.width() + 1, size.height() + 1});
    emf.add(emrCreateBrushIndirect, {2, 0, blue, 0});
    emf.add(emrSelectObject, {2});
    emf.add(emrRectangle,
            {size.width() * 2 / 3, size.height() * 2 / 3, size.width() + 1, size.height() + 1});
    return emf.bytes();
}

QByteArray iconOf(QSize size) {
    const QImage image = cornered(size);
    QImage opaque(size, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    return fixtures::iconFile(
        {{size, 24, fixtures::iconImage(image, fixtures::BitmapLayout{}, opaque)}});
}

QByteArray wmfOf(QSize size) {
    WmfWriter wmf(QRect(QPoint(0, 0), size), 96);
    wmf.add(0x02FA, {5, 0, 0, 0, 0}); // CreatePenIndirect: null pen
    wmf.add(0x012D, {0});             // SelectObject
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0});
    wmf.add(0x012D, {1});
    wmf.add(0x041B, {size.height() + 1, size.width() + 1, 0, 0}); // Rectangle
    wmf.add(0x02FC, {0, 0, blue >> 16, 0});
    wmf.add(0x012D, {2});
    wmf.add(0x041B,
            {size.height() + 1, size.width() + 1, size.height() * 2 / 3, size.width() * 2 / 3});
    return wmf.bytes();
}

// Eight bits a pixel in runs of at most 255, bottom row first: index 0 red, 1 blue.
QByteArray runLengthBitmapOf(QSize size) {
    QByteArray runs;
    const auto run = [&](int count, char index) {
        for (; count > 0; count -= 255)
            runs.append(char(std::min(count, 255))).append(index);
    };
    for (int y = size.height() - 1; y >= 0; --y) {
        const bool inCorner = y >= size.height() * 2 / 3;
        const int left = inCorner ? size.width() * 2 / 3 : size.width();
        run(left, 0);
        run(size.width() - left, 1);
        runs.append(QByteArray("\0\0", 2)); // end of line
    }
    runs.append(QByteArray("\0\1", 2)); // end of bitmap
    return fixtures::bitmapFileWithBits(
        size, fixtures::BitmapLayout{40, 8, 1, {}, false, {background, corner}}, runs);
}

struct Case {
    const char* name;
    QString file;
    QSize size;
    QByteArray (*bytes)(QSize);
};

bool near(QRgb got, QRgb wanted) {
    return std::abs(qRed(got) - qRed(wanted)) < 40 && std::abs(qGreen(got) - qGreen(wanted)) < 40 &&
           std::abs(qBlue(got) - qBlue(wanted)) < 40 && qAlpha(got) == 255;
}

class Preview : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(Preview, ShowsTheWholePictureReducedWhileItIsRead) {
    const Case& c = GetParam();
    TempFiles files;
    const QString path = files.write(c.file, c.bytes(c.size));
    const QSize bound(200, 200);
    const pictures::DecodedPicture preview = pictures::previewPicture(path, bound);
    EXPECT_EQ(preview.size, c.size);
    const QSize fitted = c.size.scaled(bound, Qt::KeepAspectRatio).boundedTo(c.size);
    const QImage& pixels = preview.pixels;
    EXPECT_GE(pixels.width(), fitted.width());
    EXPECT_GE(pixels.height(), fitted.height());
    // About twice what fits, or an eighth, libjpeg's smallest scale.
    EXPECT_LE(pixels.width(), std::max(fitted.width() * 2.2, std::ceil(c.size.width() / 8.0)));
    EXPECT_LE(pixels.height(), std::max(fitted.height() * 2.2, std::ceil(c.size.height() / 8.0)));
    const QPoint topLeft(pixels.width() / 10, pixels.height() / 10);
    const QPoint bottomRight(pixels.width() * 9 / 10, pixels.height() * 9 / 10);
    EXPECT_TRUE(near(pixels.pixel(topLeft), background)) << std::hex << pixels.pixel(topLeft);
    EXPECT_TRUE(near(pixels.pixel(bottomRight), corner)) << std::hex << pixels.pixel(bottomRight);

    // What the pane shows of it fills the pane in one direction at least.
    const QImage shown = pictures::panePreview(path, bound).picture;
    EXPECT_EQ(shown.size(), fitted);

    // A preview no longer wanted is stopped by its reader.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(pictures::previewPicture(path, bound, stop.get_token()),
                 pictures::PreviewAbandoned);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Preview,
    ::testing::Values(
        Case{"Bitmap", "grande.bmp", QSize(3000, 2500),
             [](QSize s) { return fixtures::bitmapFile(cornered(s), fixtures::BitmapLayout{}); }},
        Case{"Jpeg", "grande.jpg", QSize(3200, 2400),
             [](QSize s) { return fixtures::encodeJpeg(cornered(s)); }},
        // Decoded at a quarter, 250 x 250: an eighth would not fill the pane.
        Case{"MidSizeJpeg", "moyenne.jpg", QSize(1000, 1000),
             [](QSize s) { return fixtures::encodeJpeg(cornered(s)); }},
        Case{"PngIcon", "png.ico", QSize(256, 256),
             [](QSize s) {
                 return fixtures::iconFile({{s, 32, fixtures::encodePng(cornered(s))}});
             }},
        // Larger than its directory can say, which reads 256 x 256.
        Case{"LargePngIcon", "grande-png.ico", QSize(2400, 1800),
             [](QSize s) {
                 return fixtures::iconFile({{QSize(0, 0), 32, fixtures::encodePng(cornered(s))}});
             }},
        Case{"RunLengthBitmap", "rle.bmp", QSize(1200, 900), runLengthBitmapOf},
        Case{"Wmf", "grande.wmf", QSize(3000, 1500), wmfOf},
        Case{"ProgressiveJpeg", "grande.jpeg", QSize(2600, 4100),
             [](QSize s) {
                 return fixtures::encodeJpeg(cornered(s), {85, true});
             }},
        Case{"Icon", "grande.ico", QSize(256, 256), iconOf},
        Case{"Metafile", "grande.emf", QSize(4000, 1000), metafileOf},
        Case{"SmallBitmap", "petite.bmp", QSize(120, 90),
             [](QSize s) { return fixtures::bitmapFile(cornered(s), fixtures::BitmapLayout{}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Preview, DecodesALargeJpegAtAnEighthOfItsSize) {
    TempFiles files;
    const QString path = files.write("grande.jpg", fixtures::encodeJpeg(cornered({3200, 2400})));
    EXPECT_EQ(pictures::previewPicture(path, QSize(200, 200)).pixels.size(), QSize(400, 300));
}

namespace {

// The size a picture reports, or the message of its refusal.
template <typename Read> std::string outcomeOf(Read read) {
    try {
        const pictures::DecodedPicture picture = read();
        if (picture.pixels.isNull())
            return "no pixels";
        return std::to_string(picture.size.width()) + "x" + std::to_string(picture.size.height());
    } catch (const pictures::PictureError& error) {
        return error.what();
    }
}

} // namespace

TEST(Preview, OfEveryKeptFuzzSeedShowsWhatItsLoadShows) {
    QDirIterator kept(QStringLiteral(SCOPELUNE_SEEDS), QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (kept.hasNext()) {
        const QString path = kept.next();
        // Loaded at the same size, or refused with the same message.
        EXPECT_EQ(outcomeOf([&] { return pictures::previewPicture(path, QSize(200, 200)); }),
                  outcomeOf([&] { return pictures::loadPicture(path); }))
            << path.toStdString();
        ++seen;
    }
    EXPECT_GT(seen, 0) << "no seeds in " << SCOPELUNE_SEEDS;
}
