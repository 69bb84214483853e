/*
 * Feeds bitmaps built in memory to pictures::readBitmap and compares the result with colours
 * worked out in the test. Images go through fixtures::bitmapFile, which encodes them for a
 * BitmapLayout, or bitmapFileWithBits where a test supplies the stored bytes itself. A layout
 * lists header size, bit count, compression, channel masks, top-down flag and palette, in that
 * order. Loaded pictures are checked by their pixels, while damaged files go through bitmapError,
 * which turns a PictureError into text to compare.
 */
#include "bitmapwriter.h"
#include "pictures/bitmap/bmpreader.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using fixtures::BitmapLayout;
using pictures::PictureError;

namespace {

// Red rises and green falls with the index while blue cycles through seven steps, so swapped
// channels or a wrong index show up in the pixels. For 16 entries the step is 17, which makes
// entry 1 (17, 238, 30). The std::max keeps a count of 1 from dividing by zero.
QList<QRgb> greyPalette(int count) {
    QList<QRgb> palette;
    for (int i = 0; i < count; ++i)
        palette.append(qRgb(i * 255 / std::max(count - 1, 1),
                            255 - i * 255 / std::max(count - 1, 1), i % 7 * 30));
    return palette;
}

// An image of palette indices (in red) and the colours they stand for.
struct IndexedImage {
    QImage indices;
    QImage colours;
};

// The same index goes into one image as a red value and into the other as its colour, so the
// second is what a reader should show for the first. With 16 colours the pixel at x = 1, y = 2
// gets (3 + 10) % 16 = 13. The palette must not be empty, because its size is the divisor.
IndexedImage indexedPattern(int width, int height, const QList<QRgb>& palette) {
    IndexedImage out{QImage(width, height, QImage::Format_ARGB32),
                     QImage(width, height, QImage::Format_ARGB32)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = (x * 3 + y * 5) % int(palette.size());
            out.indices.setPixel(x, y, qRgb(index, 0, 0));
            out.colours.setPixel(x, y, palette[index]);
        }
    return out;
}

void expectPixels(const pictures::DecodedPicture& picture, const QImage& expected) {
    // The sizes are asserted first because the loop reads got at every position of want. A failed
    // ASSERT leaves only this function, so the calling test runs on.
    ASSERT_EQ(picture.size, expected.size());
    ASSERT_EQ(picture.pixels.size(), expected.size());
    const QImage got = picture.pixels.convertToFormat(QImage::Format_ARGB32);
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "at " << x << "," << y;
}

std::string bitmapError(const QByteArray& bytes) {
    try {
        pictures::readBitmap(bytes);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "(loaded)";
}

struct PaletteCase {
    const char* name;
    uint32_t headerSize;
    int bitCount;
    bool topDown;
};

class PaletteBitmaps : public ::testing::TestWithParam<PaletteCase> {};

} // namespace

TEST_P(PaletteBitmaps, ShowEveryPixelInItsPaletteColour) {
    const PaletteCase c = GetParam();
    const auto palette = greyPalette(1 << c.bitCount);
    // Odd widths exercise the padding of each row to four bytes.
    const IndexedImage image = indexedPattern(13, 5, palette);
    // A row of 13 pixels takes 2 bytes at 1 bit, 7 at 4 bits and 13 at 8 bits, padded to 4, 8 and
    // 16; at 2 bits its 26 bits already need 4 bytes.
    const QByteArray file = fixtures::bitmapFile(
        image.indices, BitmapLayout{c.headerSize, c.bitCount, 0, {}, c.topDown, palette});
    expectPixels(pictures::readBitmap(file), image.colours);
}

INSTANTIATE_TEST_SUITE_P(
    HeadersAndDepths, PaletteBitmaps,
    ::testing::Values(PaletteCase{"core1", 12, 1, false}, PaletteCase{"core4", 12, 4, false},
                      PaletteCase{"core8", 12, 8, false}, PaletteCase{"info1", 40, 1, false},
                      PaletteCase{"info2", 40, 2, false}, PaletteCase{"info4", 40, 4, false},
                      PaletteCase{"info8", 40, 8, false}, PaletteCase{"info8topdown", 40, 8, true},
                      PaletteCase{"v4_8", 108, 8, false}, PaletteCase{"v5_4", 124, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapReader, ReadsShortPalettesAndGivesBlackBeyondThem) {
    const QList<QRgb> palette{qRgb(10, 20, 30), qRgb(200, 100, 50)};
    QImage indices(4, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x)
        indices.setPixel(x, 0, qRgb(x * 2, 0, 0)); // indices 0, 2, 4, 6: only 0 is in the palette
    // Pixel 1 is set again, to the last entry of the palette, so the row finally holds 0, 1, 4, 6
    // and pixel 2 is the first to point beyond the palette.
    indices.setPixel(1, 0, qRgb(1, 0, 0));
    const auto picture = pictures::readBitmap(
        fixtures::bitmapFile(indices, BitmapLayout{40, 8, 0, {}, false, palette}));
    EXPECT_EQ(picture.pixels.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(picture.pixels.pixel(1, 0), qRgb(200, 100, 50));
    EXPECT_EQ(picture.pixels.pixel(2, 0), qRgb(0, 0, 0));
}

TEST(BitmapReader, ReadsTrueColourLayoutsExactly) {
    const QImage image = fixtures::patternImage(7, 4);
    // The masks say where each channel sits in the 32-bit value. Three orders are tried, because a
    // reader that ignored the masks and assumed the usual order would still pass the first.
    const std::vector<BitmapLayout> layouts{
        {40, 24, 0, {}, false, {}},
        {40, 24, 0, {}, true, {}},
        {12, 24, 0, {}, false, {}},
        {40, 32, 0, {}, false, {}},
        {124, 32, 0, {}, true, {}},
        {40, 32, 3, {0xFF0000, 0xFF00, 0xFF}, false, {}},
        {56, 32, 3, {0xFF, 0xFF00, 0xFF0000, 0}, false, {}}, // RGBX in memory
        {108, 32, 3, {0xFF000000, 0xFF0000, 0xFF00, 0}, false, {}},
        {40, 24, 0, {}, false, greyPalette(16)}, // an optional palette, unused
    };
    for (const BitmapLayout& layout : layouts) {
        SCOPED_TRACE(::testing::Message()
                     << "header " << layout.headerSize << ", " << layout.bitCount
                     << " bits, compression " << layout.compression);
        expectPixels(pictures::readBitmap(fixtures::bitmapFile(image, layout)), image);
    }
}

TEST(BitmapReader, ScalesBitFieldsToEightBits) {
    struct Case {
        BitmapLayout layout;
        uint32_t raw;
        QRgb expected;
    };
    // A channel of n bits is scaled by 255 / (2^n - 1) and rounded: 16 of 31 gives 131.6, hence
    // 132, and 1 of 63 gives 4. With four bits the factor is 17, so 0x8F21 has alpha 8 * 17 = 136,
    // red 255, green 34 and blue 17.
    const std::vector<Case> cases{
        {{40, 16, 0, {}, false, {}}, 0x7C00, qRgb(255, 0, 0)},            // default 5-5-5
        {{40, 16, 0, {}, false, {}}, 0x8000 | 0x0210, qRgb(0, 132, 132)}, // top bit unused
        {{40, 16, 3, {0xF800, 0x07E0, 0x001F}, false, {}}, 0x07E0, qRgb(0, 255, 0)},
        {{40, 16, 3, {0xF800, 0x07E0, 0x001F}, false, {}}, 0x0020, qRgb(0, 4, 0)},
        {{56, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, false, {}}, 0x8F21, qRgba(255, 34, 17, 136)},
        {{40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false, {}},
         0x80102030,
         qRgba(16, 32, 48, 128)},
        {{124, 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, false, {}},
         0xFFF00000,
         qRgba(255, 0, 0, 255)},
        {{40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false, {}},
         0x00102030,
         qRgb(16, 32, 48)}, // alpha zero throughout: opaque
        {{40, 32, 0, {}, false, {}}, 0x00FF8040, qRgb(255, 128, 64)}, // no alpha without bit fields
        {{40, 32, 0, {}, false, {}}, 0x7FFF8040, qRgb(255, 128, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "raw 0x" << c.raw);
        const int bytes = c.layout.bitCount / 8;
        // A row fills four bytes even for one 16-bit pixel, so the buffer starts as four zeros and
        // the value goes in lowest byte first: 0x7C00 is stored as 00 7C 00 00.
        QByteArray bits(4, '\0');
        for (int i = 0; i < bytes; ++i)
            bits[i] = char(c.raw >> (8 * i) & 0xFF);
        const auto picture =
            pictures::readBitmap(fixtures::bitmapFileWithBits(QSize(1, 1), c.layout, bits));
        EXPECT_EQ(picture.pixels.pixel(0, 0), c.expected);
    }
}

TEST(BitmapReader, DecodesRunLengthStreams) {
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    const QRgb none = qRgba(0, 0, 0, 0);
    const QRgb k = palette[0], r = palette[1], g = palette[2], b = palette[3];
    // Bottom row first: a run of 3 red, a literal "green blue green", end of line;
    // then a delta that skips right 2 and up 1; a run of 1 blue; end of bitmap.
    const QByteArray rle8(
        "\x03\x01\x00\x03\x02\x03\x02\x00\x00\x00\x00\x02\x02\x01\x01\x03\x00\x01", 18);
    // The literal of three indices carries a padding byte to stay on an even length. The delta
    // starts from column 0 of the second row from the bottom, where the end of line led, so the
    // blue pixel lands at x = 2 in the top row. Pixels that are skipped or never reached stay
    // transparent, unlike painted black.
    const auto p8 = pictures::readBitmap(fixtures::bitmapFileWithBits(
        QSize(7, 3), BitmapLayout{40, 8, 1, {}, false, palette}, rle8));
    const std::vector<std::vector<QRgb>> want{
        {none, none, b, none, none, none, none},
        {none, none, none, none, none, none, none},
        {r, r, r, g, b, g, none},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(p8.pixels.pixel(x, y), want[y][x]) << "RLE8 at " << x << "," << y;

    // RLE4: a run of 5 alternating red and blue, then a literal of 3 "green black green".
    const QByteArray rle4("\x05\x13\x00\x03\x20\x20\x00\x01", 8);
    // The byte 0x13 holds two indices used in turn, so a run of 5 gives red, blue, red, blue, red.
    // The literal 20 20 gives 2, 0, 2 and leaves its last four bits unused.
    const auto p4 = pictures::readBitmap(fixtures::bitmapFileWithBits(
        QSize(9, 1), BitmapLayout{40, 4, 2, {}, false, palette}, rle4));
    const std::vector<QRgb> row{r, b, r, b, r, g, k, g, none};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(p4.pixels.pixel(x, 0), row[x]) << "RLE4 at " << x;
}

// The 20-byte OS/2 header ends with the compression field: run-length data is
// decoded, and the OS/2 compressions that share the numbers of bit fields and
// JPEG (Huffman 1D, RLE24) are refused.
struct Os2Case {
    const char* name;
    int bitCount;
    uint32_t compression;
    QByteArray bits;
    std::vector<QRgb> row; // empty: refused
};

void PrintTo(const Os2Case& c, std::ostream* out) {
    *out << c.name;
}

class Os2ShortHeader : public ::testing::TestWithParam<Os2Case> {};

TEST_P(Os2ShortHeader, UsesItsCompressionField) {
    const Os2Case& c = GetParam();
    // A header this short gives no number of colours: the palette is full.
    QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    // Pads the four colours with black to 256 entries at 8 bits, cuts them to two at 1 bit and
    // leaves none at 24 bits.
    palette.resize(c.bitCount <= 8 ? 1 << c.bitCount : 0, qRgb(0, 0, 0));
    const QByteArray file = fixtures::bitmapFileWithBits(
        QSize(3, 1), BitmapLayout{20, c.bitCount, c.compression, {}, false, palette}, c.bits);
    if (c.row.empty()) {
        EXPECT_EQ(bitmapError(file), "Image bitmap incorrecte");
        return;
    }
    const auto picture = pictures::readBitmap(file);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(picture.pixels.pixel(x, 0), c.row[size_t(x)]) << "at " << x;
}

INSTANTIATE_TEST_SUITE_P(Compressions, Os2ShortHeader,
                         ::testing::Values(
                             // A literal run "green, blue, red", then the end of the bitmap.
                             Os2Case{"RunLength8",
                                     8,
                                     1,
                                     QByteArray("\x00\x03\x02\x03\x01\x00\x00\x01", 8),
                                     {qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)}},
                             Os2Case{"Uncompressed",
                                     8,
                                     0,
                                     QByteArray("\x03\x02\x01\x00", 4),
                                     {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)}},
                             Os2Case{"Huffman1D", 1, 3, QByteArray(4, '\0'), {}},
                             Os2Case{"RunLength24", 24, 4, QByteArray(12, '\0'), {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapReader, ClipsRunsThatOverflowTheirRowOrThePicture) {
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0)};
    // A run of 255 in a 4-pixel row, then more rows than the picture has, and no end marker.
    const QByteArray rle("\xFF\x01\x00\x00\x10\x01\x00\x00\x10\x01\x00\x00\x10\x01", 14);
    // Excess pixels and rows must be dropped without an error: the first run asks for 255 pixels
    // where 4 fit, and the third and fourth runs lie above the top row.
    const auto picture = pictures::readBitmap(
        fixtures::bitmapFileWithBits(QSize(4, 2), BitmapLayout{40, 8, 1, {}, false, palette}, rle));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(picture.pixels.pixel(x, y), qRgb(255, 0, 0));
}

TEST(BitmapReader, ShowsOnlyTheTopLeftOfAPictureLargerThanTheArea) {
    const QList<QRgb> palette = greyPalette(256);
    QImage indices(3000, 2500, QImage::Format_ARGB32);
    indices.fill(qRgb(1, 0, 0));
    // The marks sit on both sides of the cut: (1999, 1999) is the last pixel kept and (2000, 0)
    // the first one dropped from the top row, so a picture read one column too far would show
    // entry 11 at x = 1999.
    indices.setPixel(0, 0, qRgb(7, 0, 0));
    indices.setPixel(1999, 1999, qRgb(9, 0, 0));
    indices.setPixel(2000, 0, qRgb(11, 0, 0));
    // Rows are stored from the bottom up here, so the 500 rows left out come first in the file and
    // the reader has to start past them.
    const auto picture = pictures::readBitmap(
        fixtures::bitmapFile(indices, BitmapLayout{40, 8, 0, {}, false, palette}));
    EXPECT_EQ(picture.size, QSize(3000, 2500));
    ASSERT_EQ(picture.pixels.size(), QSize(2000, 2000));
    EXPECT_EQ(picture.pixels.pixel(0, 0), palette[7]);
    EXPECT_EQ(picture.pixels.pixel(1999, 1999), palette[9]);
    EXPECT_EQ(picture.pixels.pixel(1999, 0), palette[1]);
}

// Every prefix, from the empty file to one byte short, must be refused wherever the cut falls. The
// 24-bit rows of 15 bytes are padded to 16, so the longest prefix lacks only a padding byte and is
// still refused.
TEST(BitmapReader, RefusesEveryCutShortCopy) {
    const QByteArray file =
        fixtures::bitmapFile(fixtures::patternImage(5, 3), BitmapLayout{40, 24, 0, {}, false, {}});
    for (qsizetype size = 0; size < file.size(); ++size)
        ASSERT_EQ(bitmapError(file.left(size)), "Image bitmap incorrecte") << "cut at " << size;
    const QByteArray paletted =
        fixtures::bitmapFile(indexedPattern(5, 3, greyPalette(16)).indices,
                             BitmapLayout{40, 4, 0, {}, false, greyPalette(16)});
    for (qsizetype size = 0; size < paletted.size(); ++size)
        ASSERT_EQ(bitmapError(paletted.left(size)), "Image bitmap incorrecte") << "cut at " << size;
}

TEST(BitmapReader, RefusesBadHeaderFields) {
    const QByteArray good =
        fixtures::bitmapFile(fixtures::patternImage(4, 4), BitmapLayout{40, 24, 0, {}, false, {}});
    // The unchanged file must load, so that a refusal below can only come from the field that was
    // patched.
    ASSERT_EQ(bitmapError(good), "(loaded)");
    // Works on a fresh copy each time, so changes never add up. Offsets count from the start of
    // the file, where the info header begins at byte 14.
    auto patched = [&](int offset, QByteArray value) {
        return QByteArray(good).replace(offset, value.size(), value);
    };
    // The file has 54 bytes of headers and 4 rows of 12 bytes, 102 in all, so a pixel offset of
    // 65536 lies past its end. No case has a negative height, since that is how a bitmap marks
    // rows stored from the top.
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"signature", patched(0, "MB")},
        {"header size", patched(14, QByteArray("\xC8\x00\x00\x00", 4))},
        {"zero width", patched(18, QByteArray(4, '\0'))},
        {"negative width", patched(18, "\xFC\xFF\xFF\xFF")},
        {"zero height", patched(22, QByteArray(4, '\0'))},
        {"planes", patched(26, QByteArray("\x02\x00", 2))},
        {"bit count", patched(28, QByteArray("\x07\x00", 2))},
        {"compression", patched(30, QByteArray("\x09\x00\x00\x00", 4))},
        {"run-length on 24 bits", patched(30, QByteArray("\x01\x00\x00\x00", 4))},
        {"pixels beyond the end", patched(10, QByteArray("\x00\x00\x01\x00", 4))},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(bitmapError(bytes), "Image bitmap incorrecte") << name;

    const QByteArray paletted = fixtures::bitmapFile(
        fixtures::patternImage(4, 4), BitmapLayout{40, 8, 0, {}, false, greyPalette(4)});
    ASSERT_EQ(bitmapError(paletted), "(loaded)");
    // Byte 46 starts the number of colours used; 0x7FFFFFFF of them would need more than 8 billion
    // bytes at four each.
    EXPECT_EQ(bitmapError(QByteArray(paletted).replace(46, 4, "\xFF\xFF\xFF\x7F")),
              "Image bitmap incorrecte")
        << "a palette larger than the file";
}

TEST(BitmapReader, RefusesALyingSizeAtOnce) {
    const QByteArray good =
        fixtures::bitmapFile(fixtures::patternImage(4, 4), BitmapLayout{40, 24, 0, {}, false, {}});
    QElapsedTimer timer;
    timer.start();
    // The values read as 2147483647 and -2147483648, the ends of the signed 32-bit range. The
    // second cannot be negated in 32 bits, which matters for a height, whose sign gives the row
    // order.
    for (const QByteArray& size :
         {QByteArray("\xFF\xFF\xFF\x7F", 4), QByteArray("\x00\x00\x00\x80", 4)}) {
        EXPECT_EQ(bitmapError(QByteArray(good).replace(18, 4, size)), "Image bitmap incorrecte");
        EXPECT_EQ(bitmapError(QByteArray(good).replace(22, 4, size)), "Image bitmap incorrecte");
    }
    // A run-length picture claims its size freely; it shows what its stream paints.
    const QByteArray rle = fixtures::bitmapFileWithBits(
        QSize(50000, 50000), BitmapLayout{40, 8, 1, {}, false, greyPalette(2)},
        QByteArray("\x00\x01", 2));
    // The stream holds only the end marker, so nothing is painted. The size keeps the 50000 by
    // 50000 claimed, while the pixels stop at 2000 by 2000.
    const auto picture = pictures::readBitmap(rle);
    EXPECT_EQ(picture.size, QSize(50000, 50000));
    EXPECT_EQ(picture.pixels.size(), QSize(2000, 2000));
    EXPECT_EQ(picture.pixels.pixel(0, 0), qRgba(0, 0, 0, 0));
}
