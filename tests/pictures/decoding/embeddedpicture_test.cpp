// Pictures that icons and metafile bitmaps carry: decoded in the format they are
// given, at a cost bounded by their data.
#include "bitmapwriter.h"
#include "emfwriter.h"
#include "jpegwriter.h"
#include "pictures/decoding/bytereader.h"
#include "pictures/decoding/dib.h"
#include "pictures/decoding/embeddedpicture.h"
#include "pictures/icon/icoreader.h"
#include "pictures/metafile/metafile.h"
#include "pngwriter.h"

#include <gtest/gtest.h>

using pictures::decodeEmbeddedPicture;
using pictures::EmbeddedFormat;

namespace {

QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A text chunk that claims about 1.2 GB and holds a few bytes: libpng would
// allocate the claim before reading it.
QByteArray withHugeTextClaim(const QByteArray& image) {
    return fixtures::withPngChunkBeforeTheEnd(image, "tEXt", QByteArray("Comment\0ok", 10),
                                              0x48000000);
}

} // namespace

// A metafile's bitmap of JPEG or PNG bits, or of its own bits, which the DIB
// decoder reads.
TEST(EmbeddedPicture, IsDecodedOnlyInTheFormatItIsGiven) {
    const QImage picture = filled(QSize(6, 4), qRgb(200, 30, 40));
    const QByteArray asPng = fixtures::encodePng(picture);
    const QByteArray asJpeg = fixtures::encodeJpeg(picture);
    const QByteArray asBmp = fixtures::bitmapFile(picture, fixtures::BitmapLayout{});
    const auto asBitmap = [](const QByteArray& data) {
        pictures::Dib dib;
        dib.info = pictures::bytesFrom(data, 14);
        dib.container = pictures::DibContainer::MetafileRecord;
        const auto decoded = pictures::decodeDib(dib, pictures::wholeAtFullSize);
        return decoded ? decoded->pixels : QImage();
    };
    for (const auto& [format, decoded] :
         {std::pair{"PNG", decodeEmbeddedPicture(asPng, EmbeddedFormat::Png)},
          std::pair{"JPEG", decodeEmbeddedPicture(asJpeg, EmbeddedFormat::Jpeg)},
          std::pair{"bitmap", asBitmap(asBmp)}}) {
        ASSERT_EQ(decoded.size(), QSize(6, 4)) << format;
        const QRgb corner = decoded.pixel(5, 3);
        EXPECT_LE(std::abs(qRed(corner) - 200) + std::abs(qGreen(corner) - 30) +
                      std::abs(qBlue(corner) - 40),
                  12)
            << format << std::hex << " " << corner;
    }
    const std::vector<std::pair<const char*, QImage>> misnamed{
        {"JPEG as PNG", decodeEmbeddedPicture(asJpeg, EmbeddedFormat::Png)},
        {"bitmap as PNG", decodeEmbeddedPicture(asBmp, EmbeddedFormat::Png)},
        {"PNG as JPEG", decodeEmbeddedPicture(asPng, EmbeddedFormat::Jpeg)},
        {"PNG as bitmap", asBitmap(QByteArray(14, '\0') + asPng)},
        {"JPEG as bitmap", asBitmap(QByteArray(14, '\0') + asJpeg)}};
    for (const auto& [name, decoded] : misnamed)
        EXPECT_TRUE(decoded.isNull()) << name;
}

TEST(EmbeddedPicture, RefusesAPngWhoseChunksRunPastItsData) {
    const QByteArray good = fixtures::encodePng(filled(QSize(5, 5), qRgb(10, 200, 30)));
    const QByteArray text =
        fixtures::withPngChunkBeforeTheEnd(good, "tEXt", QByteArray("Comment\0ok", 10), 10);
    ASSERT_EQ(decodeEmbeddedPicture(text, EmbeddedFormat::Png).size(), QSize(5, 5));
    ASSERT_EQ(decodeEmbeddedPicture(good + "trailing bytes", EmbeddedFormat::Png).size(),
              QSize(5, 5));
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"a text chunk claiming 1.2 GB", withHugeTextClaim(good)},
        {"a text chunk one byte longer than the data",
         fixtures::withPngChunkBeforeTheEnd(good, "tEXt", QByteArray("Comment\0ok", 10), 10)
             .left(text.size() - 1)},
        {"a private chunk claiming 4 GB",
         fixtures::withPngChunkBeforeTheEnd(good, "prIv", "", 0xFFFFFFFF)},
        {"no end chunk", good.left(good.size() - 12)},
    };
    // The image data comes before them: only their check can refuse them.
    for (const auto& [name, data] : cases)
        EXPECT_TRUE(decodeEmbeddedPicture(data, EmbeddedFormat::Png).isNull()) << name;
}

// At most 4096 x 4096 pixels, 64 MB, whatever the header claims.
TEST(EmbeddedPicture, HoldsAtMostTheLimitOfPixels) {
    const QSize atLimit(4096, int(pictures::embeddedPixelLimit / 4096));
    const QSize pastIt(atLimit.width() + 1, atLimit.height());
    const QByteArray flatPng = fixtures::encodePng(filled(atLimit, qRgb(1, 2, 3)));
    EXPECT_EQ(decodeEmbeddedPicture(flatPng, EmbeddedFormat::Png).size(), atLimit);
    // Of one byte a pixel, which Qt's own limit on 32-bit pixels lets through.
    QImage grey(pastIt, QImage::Format_Grayscale8);
    grey.fill(7);
    EXPECT_TRUE(decodeEmbeddedPicture(fixtures::encodePng(grey), EmbeddedFormat::Png).isNull());
    EXPECT_TRUE(
        decodeEmbeddedPicture(fixtures::pngClaimingSize(flatPng, pastIt), EmbeddedFormat::Png)
            .isNull());
    const QByteArray flatJpeg = fixtures::encodeJpeg(filled(atLimit, qRgb(100, 100, 100)), {75});
    EXPECT_EQ(decodeEmbeddedPicture(flatJpeg, EmbeddedFormat::Jpeg).size(), atLimit);
    EXPECT_TRUE(
        decodeEmbeddedPicture(fixtures::claimingSize(flatJpeg, pastIt, false), EmbeddedFormat::Jpeg)
            .isNull());
}

// A few hundred bytes of icon, and of metafile, whose PNG claims a chunk of 1.2 GB.
TEST(EmbeddedPicture, ThatClaimsAHugeChunkIsRefusedByTheIconAndTheMetafileReaders) {
    const QByteArray sound = fixtures::encodePng(filled(QSize(16, 16), qRgb(255, 0, 0)));
    const QByteArray hostile = withHugeTextClaim(sound);
    const auto icon = [](const QByteArray& image) {
        return fixtures::iconFile({fixtures::IconEntry{QSize(16, 16), 32, image}});
    };
    ASSERT_LT(icon(hostile).size(), 400);
    EXPECT_EQ(pictures::readIcon(icon(sound)).pixels.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_THROW(pictures::readIcon(icon(hostile)), pictures::PictureError);
    EXPECT_THROW(pictures::previewIcon(icon(hostile), QSize(200, 200)), pictures::PictureError);

    // A PNG bitmap (compression 5) stretched over the top half of the picture.
    const auto metafile = [](const QByteArray& image) {
        EmfWriter emf;
        emf.addStretchDib(QRect(0, 0, 100, 50), QRect(0, 0, 16, 16), dibInfo(16, 16, 0, 0, 5),
                          image);
        return emf.bytes();
    };
    ASSERT_LT(metafile(hostile).size(), 800);
    EXPECT_EQ(pictures::readMetafile(metafile(sound)).pixels.pixel(50, 25), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(pictures::readMetafile(metafile(hostile)).pixels.pixel(50, 25)), 0)
        << "an unreadable bitmap draws nothing";
}

// Bitmaps of compression 4 hold a JPEG, which the JPEG reader decodes.
TEST(EmbeddedPicture, OfAMetafileBitmapInJpegIsDrawn) {
    const QByteArray jpeg = fixtures::encodeJpeg(filled(QSize(16, 16), qRgb(0, 0, 255)));
    EmfWriter emf;
    emf.addStretchDib(QRect(0, 0, 100, 50), QRect(0, 0, 16, 16), dibInfo(16, 16, 0, 0, 4), jpeg);
    const QRgb drawn = pictures::readMetafile(emf.bytes()).pixels.pixel(50, 25);
    EXPECT_LE(qRed(drawn) + qGreen(drawn), 8) << std::hex << drawn;
    EXPECT_GE(qBlue(drawn), 247) << std::hex << drawn;
}
