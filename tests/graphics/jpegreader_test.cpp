/*
 * Checks the JPEG reader against Qt's own decoder, on files encoded in memory by the fixtures.
 * Good pictures must match the reference pixel for pixel, or within one level for CMYK and YCCK,
 * and large ones are compared on their top left 2000 x 2000 pixels. Broken input is made by
 * cutting a good file or patching bytes of its frame header, found through the offset of the
 * precision byte. Failures are compared as texts that carry libjpeg's message number.
 */
#include "graphics/jpegreader.h"
#include "jpegwriter.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

using fixtures::JpegColour;
using fixtures::JpegOptions;
using graphics::PictureError;

namespace {

// A picture that loads gives "(loaded)", which matches no expected error text, so a missing
// failure shows up in the comparison. Exceptions of other types pass through and fail the test.
std::string jpegError(const QByteArray& bytes) {
    try {
        graphics::readJpeg(bytes);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "(loaded)";
}

// The codes come from jerror.h, so the expected number follows the library the tests are built
// with.
std::string message(int code) {
    return "Erreur JPEG #" + std::to_string(code);
}

// The whole picture as Qt's own reader decodes it, through the same library.
QImage fullDecode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    // Zero lifts Qt's limit on the memory of one image, so that the limit cannot make the
    // reference empty.
    reader.setAllocationLimit(0);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The largest gap in any one channel, alpha included. The loops follow the size of a, so b must be
// at least as large.
int worstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// The average gap per colour sample, alpha left out: a pixel off by 3 in red alone counts as 1.
// Neither side of the picture may be zero, as the sum is divided by their product.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The offset of the precision byte of the first start-of-frame marker.
qsizetype precisionOffset(const QByteArray& jpeg) {
    // The search starts after the two bytes of the start-of-image marker. A frame marker takes two
    // bytes and its length two more, which puts the precision at i + 4; height and width follow
    // it. Only baseline (C0) and progressive (C2) frames are found.
    for (qsizetype i = 2; i + 4 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2))
            return i + 4;
    return -1;
}

} // namespace

TEST(JpegReader, DecodesEveryColourModelLikeAFullDecode) {
    const QImage image = fixtures::gradientImage(150, 90);
    const std::vector<std::pair<const char*, JpegOptions>> cases{
        {"baseline", {90, false, JpegColour::Rgb}},
        {"progressive", {75, true, JpegColour::Rgb}},
        {"grey", {90, false, JpegColour::Grey}},
        {"Adobe CMYK", {90, false, JpegColour::AdobeCmyk}},
        {"CMYK without Adobe's marker", {90, false, JpegColour::CmykWithoutMarker}},
        {"Adobe YCCK", {90, false, JpegColour::AdobeYcck}},
    };
    for (const auto& [name, options] : cases) {
        SCOPED_TRACE(name);
        const QByteArray bytes = fixtures::encodeJpeg(image, options);
        const auto picture = graphics::readJpeg(bytes);
        ASSERT_EQ(picture.size, QSize(150, 90));
        const QImage reference = fullDecode(bytes);
        ASSERT_EQ(reference.size(), QSize(150, 90));
        const bool rgb = options.colour == JpegColour::Rgb;
        // libjpeg does not convert CMYK to RGB itself, so that step may round differently in the
        // two readers; grey and RGB must agree exactly.
        EXPECT_LE(worstDifference(picture.pixels.convertToFormat(QImage::Format_ARGB32), reference),
                  rgb || options.colour == JpegColour::Grey ? 0 : 1);
        // And close to what was encoded: CMYK and YCCK files are read as inverted.
        if (options.colour != JpegColour::Grey) {
            // Grey is left out because its file has lost the colours of the source. The limits
            // leave room for the loss of JPEG compression.
            EXPECT_LT(meanDifference(picture.pixels, image), rgb ? 3.0 : 4.0);
        }
    }
}

TEST(JpegReader, ShowsTheTopLeftOfALargePictureAsAFullDecodeWould) {
    // Width and height beyond the area, neither a multiple of the block size.
    const QImage image = fixtures::gradientImage(2613, 2109);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray bytes = fixtures::encodeJpeg(image, {85, progressive, JpegColour::Rgb});
        const auto picture = graphics::readJpeg(bytes);
        EXPECT_EQ(picture.size, QSize(2613, 2109));
        ASSERT_EQ(picture.pixels.size(), QSize(2000, 2000));
        // The reference is decoded whole and cropped afterwards: smooth chroma upsampling reads
        // neighbouring samples, so the pixels at the edge of the area may depend on data beyond
        // it.
        const QImage reference = fullDecode(bytes).copy(0, 0, 2000, 2000);
        EXPECT_EQ(worstDifference(picture.pixels.convertToFormat(QImage::Format_ARGB32), reference),
                  0);
    }
}

TEST(JpegReader, ReportsTheLibraryMessageNumberWhenTheHeaderCannotBeRead) {
    const QByteArray good = fixtures::encodeJpeg(fixtures::gradientImage(32, 16));
    const qsizetype precision = precisionOffset(good);
    // The offset is used as an index below, so the test must stop if no frame was found.
    ASSERT_GT(precision, 0);
    QByteArray twelveBits = good;
    twelveBits[precision] = 12;
    QByteArray noFrame = good;
    // The second byte of the marker lies three bytes before the precision: i + 1 against i + 4.
    noFrame[precision - 3] = char(0xC3); // lossless: not for the 8-bit interface
    const std::vector<std::pair<const char*, std::pair<QByteArray, int>>> cases{
        {"empty", {QByteArray(), JERR_INPUT_EMPTY}},
        {"not a JPEG", {QByteArray("GIF89a..."), JERR_NO_SOI}},
        {"twelve-bit samples", {twelveBits, JERR_BAD_PRECISION}},
    };
    for (const auto& [name, input] : cases)
        EXPECT_EQ(jpegError(input.first), message(input.second)) << name;
    // Headers that end early or describe what the 8-bit interface cannot decode.
    const std::vector<std::pair<const char*, QByteArray>> unreadable{
        {"only the start marker", good.left(2)},
        {"header cut in its frame", good.left(precision)},
        {"lossless frame", noFrame},
    };
    // Only the prefix is compared, since these cases do not fix which message number is reported.
    // With a start position of 0, rfind can match nowhere but at the beginning.
    for (const auto& [name, bytes] : unreadable)
        EXPECT_EQ(jpegError(bytes).rfind("Erreur JPEG #", 0), 0u)
            << name << ": " << jpegError(bytes);
}

TEST(JpegReader, ShowsWhatDamagedDataStillHolds) {
    const QImage image = fixtures::gradientImage(64, 64);
    const QByteArray good = fixtures::encodeJpeg(image);
    // Cut in the middle of the entropy-coded data: the header reads, the rest is the library's
    // filling.
    const auto cut = graphics::readJpeg(good.left(good.size() * 2 / 3));
    EXPECT_EQ(cut.size, QSize(64, 64));
    const auto whole = graphics::readJpeg(good);
    // Pixel (3, 3) belongs to the first block of the scan, which is coded well before the cut.
    EXPECT_EQ(cut.pixels.pixel(3, 3), whole.pixels.pixel(3, 3)) << "the first rows are intact";
}

namespace {

// A tiny progressive file whose frame claims `size`: libjpeg sizes its
// coefficient buffer from the frame, before any data is read.
QByteArray claimingSize(QSize size, bool progressive) {
    QByteArray bytes = fixtures::encodeJpeg(fixtures::gradientImage(16, 16), {90, progressive});
    const qsizetype precision = precisionOffset(bytes);
    EXPECT_GT(precision, 0);
    // Height comes before width, each as two bytes with the high one first: 10000 is 0x2710,
    // stored as 0x27 then 0x10.
    bytes[precision + 1] = char(size.height() >> 8);
    bytes[precision + 2] = char(size.height() & 0xFF);
    bytes[precision + 3] = char(size.width() >> 8);
    bytes[precision + 4] = char(size.width() & 0xFF);
    return bytes;
}

} // namespace

TEST(JpegReader, LoadsAProgressiveFileWhoseCoefficientsTakeHundredsOfMegabytes) {
    // 10000 x 10000 in 4:2:0 keeps 300 MB of coefficients.
    const auto picture = graphics::readJpeg(claimingSize(QSize(10000, 10000), true));
    // 100 million pixels have 1.5 samples each in 4:2:0, and a coefficient takes two bytes, hence
    // the 300 MB. The size reported is the frame's, while the pixels stay limited to the area
    // shown.
    EXPECT_EQ(picture.size, QSize(10000, 10000));
    EXPECT_EQ(picture.pixels.size(), QSize(2000, 2000));
}

TEST(JpegReader, RefusesAProgressiveFileThatNeedsMoreThanTheCeiling) {
    graphics::JpegDecoding small;
    // 64 MiB is about 67 million bytes, between the needs of the two progressive files below.
    small.memoryCeiling = 64 << 20;
    const QByteArray progressive = claimingSize(QSize(4000, 4000), true); // 48 MB at 4:2:0
    const QByteArray larger = claimingSize(QSize(5000, 5000), true);      // 75 MB
    const QByteArray baseline = claimingSize(QSize(8000, 8000), false);   // no coefficient buffer
    EXPECT_EQ(graphics::decodeJpeg(progressive, small).size, QSize(4000, 4000));
    // Buffered coefficients would take 192 MB here, so this passes only if the ceiling is not
    // applied to a baseline file by its dimensions.
    EXPECT_EQ(graphics::decodeJpeg(baseline, small).size, QSize(8000, 8000));
    try {
        graphics::decodeJpeg(larger, small);
        ADD_FAILURE() << "loaded beyond the ceiling";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.what(), message(JERR_OUT_OF_MEMORY));
    }
}
