// The one decoder of device-independent bitmaps, as each container that holds
// them asks: what a bitmap file must hold whole, a metafile record may leave
// out and still draw.
#include "bitmapwriter.h"
#include "pictures/decoding/dib.h"
#include "pictures/decoding/embeddedpicture.h"
#include "pngwriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using fixtures::BitmapLayout;
using pictures::DibContainer;

namespace {

constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb green = qRgb(0, 255, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb none = qRgba(0, 0, 0, 0);
const QList<QRgb> fourColours{red, green, blue, white};

std::optional<pictures::DecodedPicture> decoded(const QByteArray& info, const QByteArray& bits,
                                                DibContainer container) {
    pictures::Dib dib;
    dib.info = info;
    dib.bits = bits;
    dib.container = container;
    return pictures::decodeDib(dib, pictures::wholeAtFullSize);
}

std::vector<QRgb> topRow(const QImage& image) {
    std::vector<QRgb> row;
    for (int x = 0; x < image.width(); ++x)
        row.push_back(image.pixel(x, 0));
    return row;
}

// A 4 x 2 bitmap of 8 bits whose rows hold the indices 0 1 2 3.
QImage indices() {
    QImage image(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(x, 0, 0));
    return image;
}

const BitmapLayout paletted{40, 8, 0, {}, false, fourColours};

struct ContainerCase {
    const char* name;
    QByteArray info;
    QByteArray bits;
    // The top row each container shows; none where it does not read the bitmap.
    std::optional<std::vector<QRgb>> inBitmapFile;
    std::optional<std::vector<QRgb>> inMetafile;
};

void PrintTo(const ContainerCase& c, std::ostream* out) {
    *out << c.name;
}

QByteArray header(const QImage& image, const BitmapLayout& layout) {
    return fixtures::dibHeader(image.size(), layout, fixtures::dibBits(image, layout).size());
}

std::vector<ContainerCase> containerCases() {
    const QByteArray bits = fixtures::dibBits(indices(), paletted);
    const QByteArray info = header(indices(), paletted);
    // Bottom row first: a run of 2 of index 2, end of line, then a delta of 3
    // to the right on the top row and a run of 1 of index 1, end of bitmap.
    const QByteArray runs("\x02\x02\x00\x00\x00\x02\x03\x00\x01\x01\x00\x01", 12);
    const BitmapLayout runLength{40, 8, 1, {}, false, fourColours};
    const BitmapLayout fiveFiveFive{40, 16, 0, {}, false, {}};
    QImage pattern(4, 2, QImage::Format_ARGB32);
    pattern.fill(white);
    pattern.setPixel(0, 0, red);
    pattern.setPixel(1, 0, blue);
    BitmapLayout png{40, 0, 5, {}, false, {}};
    const QByteArray pngBits = fixtures::encodePng(pattern);
    return {
        {"Whole", info, bits, {{red, green, blue, white}}, {{red, green, blue, white}}},
        // Four colours declared, two held: the others stand for their grey.
        {"ColourTableCutShort",
         info.left(info.size() - 8),
         bits,
         std::nullopt,
         {{red, green, qRgb(2, 2, 2), qRgb(3, 3, 3)}}},
        // The bottom row held only: the top row is of zeros, index 0.
        {"RowsCutShort", info, bits.left(4), std::nullopt, {{red, red, red, red}}},
        {"RunLengthSkipsPixels",
         fixtures::dibHeader(QSize(4, 2), runLength, runs.size()),
         runs,
         {{none, none, none, green}},
         {{none, none, none, green}}},
        // White at 5 bits a channel is white at 8.
        {"FiveBitsAChannel",
         header(pattern, fiveFiveFive),
         fixtures::dibBits(pattern, fiveFiveFive),
         {{red, blue, white, white}},
         {{red, blue, white, white}}},
        {"PngBits",
         fixtures::dibHeader(pattern.size(), png, pngBits.size()),
         pngBits,
         std::nullopt,
         {{red, blue, white, white}}},
    };
}

class DibContainers : public ::testing::TestWithParam<ContainerCase> {};

} // namespace

TEST_P(DibContainers, ReadWhatTheirBitmapsMayLeaveOut) {
    const ContainerCase& c = GetParam();
    for (const auto& [container, expected] :
         {std::pair{DibContainer::BitmapFile, c.inBitmapFile},
          std::pair{DibContainer::MetafileRecord, c.inMetafile}}) {
        SCOPED_TRACE(container == DibContainer::BitmapFile ? "bitmap file" : "metafile");
        const auto picture = decoded(c.info, c.bits, container);
        ASSERT_EQ(picture.has_value(), expected.has_value());
        if (!picture)
            continue;
        EXPECT_EQ(picture->size, QSize(4, 2));
        EXPECT_EQ(topRow(picture->pixels), *expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, DibContainers, ::testing::ValuesIn(containerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A metafile's monochrome brush colours its bitmap's bits anew: the bitmap
// keeps them, as indices of its two colours, in the order the file has them.
TEST(Dib, OfAMetafileKeepsTheIndicesOfItsColours) {
    const BitmapLayout oneBit{40, 1, 0, {}, false, {white, red}};
    QImage bits(4, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        bits.setPixel(x, 0, qRgb(x % 2, 0, 0));
        bits.setPixel(x, 1, qRgb(1, 0, 0));
    }
    const QByteArray info = header(bits, oneBit);
    const QByteArray data = fixtures::dibBits(bits, oneBit);
    const auto inMetafile = decoded(info, data, DibContainer::MetafileRecord);
    ASSERT_TRUE(inMetafile);
    ASSERT_EQ(inMetafile->pixels.format(), QImage::Format_Indexed8);
    EXPECT_EQ(inMetafile->pixels.colorTable(), QList<QRgb>({white, red}));
    EXPECT_EQ(inMetafile->pixels.pixelIndex(0, 0), 0);
    EXPECT_EQ(inMetafile->pixels.pixelIndex(1, 0), 1);
    EXPECT_EQ(inMetafile->pixels.pixelIndex(0, 1), 1);

    const auto inFile = decoded(info, data, DibContainer::BitmapFile);
    ASSERT_TRUE(inFile);
    EXPECT_EQ(inFile->pixels.format(), QImage::Format_ARGB32);
    EXPECT_EQ(topRow(inFile->pixels), std::vector<QRgb>({white, red, white, red}));
}

// Bits that follow the header in the same block, as in icons and packed
// bitmaps, start after the colour table that the header declares, whatever the
// depth, as Windows counts it.
TEST(Dib, PackedBitsStartAfterTheColourTableTheHeaderDeclares) {
    QImage pattern(2, 1, QImage::Format_ARGB32);
    pattern.setPixel(0, 0, blue);
    pattern.setPixel(1, 0, green);
    // 24 bits a pixel, with an optional table of two colours.
    const BitmapLayout trueColour{40, 24, 0, {}, false, {red, red}};
    QImage opaque(pattern.size(), QImage::Format_ARGB32);
    opaque.fill(qRgb(0, 0, 0));
    const QByteArray packed = header(pattern, trueColour) + fixtures::dibBits(pattern, trueColour);
    for (const auto& [container, data] :
         {std::pair{DibContainer::MetafileRecord, packed},
          std::pair{DibContainer::IconImage, fixtures::iconImage(pattern, trueColour, opaque)}}) {
        pictures::Dib dib;
        dib.info = data;
        dib.container = container;
        const auto picture = pictures::decodeDib(dib, pictures::wholeAtFullSize);
        ASSERT_TRUE(picture) << int(container);
        EXPECT_EQ(topRow(picture->pixels), std::vector<QRgb>({blue, green})) << int(container);
    }
}

// A metafile's bitmap holds at most embeddedPixelLimit pixels; a bitmap file,
// of which the area shows the top-left part, any number.
TEST(Dib, OfAMetafileHoldsNoMoreThanTheLimitOfPixels) {
    const BitmapLayout oneBit{40, 1, 0, {}, false, {red, white}};
    const QSize pastIt(4096 + 32, 4096);
    const QByteArray bits(qsizetype((pastIt.width() + 31) / 32 * 4) * pastIt.height(), '\0');
    const QByteArray info = fixtures::dibHeader(pastIt, oneBit, bits.size());
    EXPECT_FALSE(decoded(info, bits, DibContainer::MetafileRecord));
    pictures::Dib dib;
    dib.info = info;
    dib.bits = bits;
    const auto visible = pictures::decodeDib(dib);
    ASSERT_TRUE(visible);
    EXPECT_EQ(visible->size, pastIt);
    EXPECT_EQ(visible->pixels.pixel(1999, 1999), red);
}
