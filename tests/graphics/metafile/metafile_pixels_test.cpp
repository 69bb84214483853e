#include "metafilechecks.h"

#include "graphics/metafile/metafile.h"

#include <gtest/gtest.h>

#include <vector>

using graphics::readMetafile;

// ---- pixels that come from the file, whatever the file leaves out

namespace {

constexpr uint32_t dibRgbColors = 0;
constexpr uint32_t dibPalIndices = 2;

// The stored rows of an 8 x 8 monochrome bitmap, bottom row first, each
// padded to 4 bytes: odd rows are set, even rows clear.
QByteArray stripedMonoBits(int rows = 8) {
    QByteArray bits;
    for (int row = 0; row < rows; ++row) {
        bits.append(char(row % 2 ? 0xFF : 0x00));
        bits.append(QByteArray(3, '\0'));
    }
    return bits;
}

QByteArray colorTable(std::initializer_list<uint32_t> rgbs) {
    QByteArray table;
    for (uint32_t rgb : rgbs) {
        appendU32(table, rgb);
    }
    return table;
}

struct MonoBrushCase {
    const char* name;
    uint32_t usage;
    QByteArray info;
    QByteArray bits;
    // Rows of the pattern, from the top, drawn in the text colour; the others
    // show the background colour.
    std::vector<bool> textRows;
};

void PrintTo(const MonoBrushCase& c, std::ostream* out) {
    *out << c.name;
}

QImage drawnWithBrush(const MonoBrushCase& c) {
    EmfWriter emf;
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrSetTextColor, {blue});
    emf.add(emrSetBkColor, {green});
    emf.addPatternBrush(1, c.usage, c.info, c.bits);
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {0, 0, 65, 65});
    return readMetafile(emf.bytes()).pixels;
}

} // namespace

class EmfMonochromeBrush : public ::testing::TestWithParam<MonoBrushCase> {};

TEST_P(EmfMonochromeBrush, PaintsZeroBitsInTheTextColourAndOnesInTheBackground) {
    const QImage pixels = drawnWithBrush(GetParam());
    for (int y = 0; y < 64; ++y) {
        const QColor expected = GetParam().textRows[size_t(y % 8)] ? Qt::blue : Qt::green;
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(pixels.pixelColor(x, y), expected)
                << "at " << x << "," << y << ": "
                << qPrintable(pixels.pixelColor(x, y).name(QColor::HexArgb));
        }
    }
}

TEST_P(EmfMonochromeBrush, GivesTheSamePixelsAtEveryLoad) {
    const QImage first = drawnWithBrush(GetParam());
    for (int load = 0; load < 10; ++load) {
        ASSERT_EQ(drawnWithBrush(GetParam()), first) << "load " << load;
    }
}

// The top row of the picture is the last row stored.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, EmfMonochromeBrush,
    ::testing::Values(MonoBrushCase{"PaletteIndicesWithoutColourTable",
                                    dibPalIndices,
                                    dibInfo(8, 8, 1),
                                    stripedMonoBits(),
                                    {false, true, false, true, false, true, false, true}},
                      MonoBrushCase{"ColourTableIsNotUsed",
                                    dibRgbColors,
                                    dibInfo(8, 8, 1) + colorTable({0xFF0000, 0xFFFFFF}),
                                    stripedMonoBits(),
                                    {false, true, false, true, false, true, false, true}},
                      MonoBrushCase{"TopDownRows",
                                    dibPalIndices,
                                    dibInfo(8, -8, 1),
                                    stripedMonoBits(),
                                    {true, false, true, false, true, false, true, false}},
                      // The rows the bits do not reach are clear.
                      MonoBrushCase{"BitsCutShort",
                                    dibPalIndices,
                                    dibInfo(8, 8, 1),
                                    stripedMonoBits(4),
                                    {true, true, true, true, false, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A 4 x 8 bitmap whose bits hold only its two bottom rows, red, drawn ten
// times as large; a second one is asked for more rows than it has.
QByteArray shortBitmapEmf() {
    EmfWriter emf;
    const QByteArray twoRows = dibBits24(4, 2, QList<uint32_t>(8, 0xFF0000));
    emf.addStretchDib(QRect(0, 0, 40, 80), QRect(0, 0, 4, 8), dibInfo24(4, 8), twoRows);
    emf.addStretchDib(QRect(50, 0, 40, 80), QRect(0, 0, 4, 8), dibInfo24(4, 2), twoRows);
    return emf.bytes();
}

// Large enough for the painter to scale it in several threads.
QByteArray largeShortBitmapEmf() {
    EmfWriter emf(QRect(0, 0, 15000, 15000), QRect(0, 0, 1500, 1500));
    const QByteArray someRows = dibBits24(64, 5, QList<uint32_t>(64 * 5, 0x00FF00));
    emf.addStretchDib(QRect(0, 0, 1500, 1500), QRect(3, 1, 61, 63), dibInfo24(64, 64), someRows);
    emf.addStretchDib(QRect(0, 0, 1500, 1500), QRect(-7, -9, 70, 90), dibInfo24(64, 5), someRows);
    return emf.bytes();
}

} // namespace

TEST(EmfDamagedBitmap, RowsItsBitsDoNotHoldAreBlack) {
    const QImage pixels = readMetafile(shortBitmapEmf()).pixels;
    for (QPoint p : {QPoint(0, 60), QPoint(39, 79), QPoint(50, 60), QPoint(89, 79)}) {
        EXPECT_TRUE(isColor(pixels, p, Qt::red)) << p.x() << "," << p.y();
    }
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(20, 30), QPoint(39, 59)}) {
        EXPECT_TRUE(isColor(pixels, p, Qt::black)) << p.x() << "," << p.y();
    }
    // Beyond the rows of the second bitmap there is nothing to draw.
    for (QPoint p : {QPoint(50, 0), QPoint(89, 59)}) {
        EXPECT_TRUE(isBlank(pixels, p)) << p.x() << "," << p.y();
    }
}

TEST(EmfDamagedBitmap, IndicesBeyondItsColourTableShowBlack) {
    // Two colours, red and green, and rows of indices 0, 1 and 200, drawn
    // large enough for the painter to scale it in several threads.
    QByteArray bits;
    for (int row = 0; row < 64; ++row) {
        for (int x = 0; x < 64; ++x) {
            bits.append(char(x < 16 ? 0 : x < 32 ? 1 : 200));
        }
    }
    EmfWriter emf(QRect(0, 0, 15000, 15000), QRect(0, 0, 1500, 1500));
    emf.addStretchDib(QRect(0, 0, 1500, 1500), QRect(0, 0, 64, 64),
                      dibInfo(64, 64, 8, 2) + colorTable({0xFF0000, 0x00FF00}), bits);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(100, 700), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(600, 700), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(1000, 700), Qt::black));
    EXPECT_TRUE(isColor(pixels, QPoint(1499, 1499), Qt::black));
}

TEST(EmfBitmapBand, ScanLinesAreDrawnWhereTheyBelong) {
    // A 40 x 80 bitmap of which the record carries the 20 scan lines from the
    // 40th up, red: they are the rows 20 to 39 from the top, drawn 1:1.
    const QByteArray info = dibInfo24(40, 80);
    const QByteArray band = dibBits24(40, 20, QList<uint32_t>(40 * 20, 0xFF0000));
    const int fixed = 76;
    EmfWriter emf;
    emf.addWithTail(emrSetDiBitsToDevice,
                    {0, 0, 0, 0, 0, 0, 0, 0, 40, 80, fixed, int32_t(info.size()),
                     fixed + int32_t(info.size()), int32_t(band.size()), 0, 40, 20},
                    info + band);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    for (QPoint p : {QPoint(0, 20), QPoint(39, 39), QPoint(20, 30)}) {
        EXPECT_TRUE(isColor(pixels, p, Qt::red)) << p.x() << "," << p.y();
    }
    // The scan lines the record does not carry are not drawn.
    for (QPoint p : {QPoint(0, 0), QPoint(39, 19), QPoint(0, 40), QPoint(39, 79)}) {
        EXPECT_TRUE(isBlank(pixels, p)) << p.x() << "," << p.y();
    }
}

TEST(EmfDamagedBitmap, GivesTheSamePixelsAtEveryLoad) {
    for (const QByteArray& bytes : {shortBitmapEmf(), largeShortBitmapEmf()}) {
        const QImage first = readMetafile(bytes).pixels;
        for (int load = 0; load < 20; ++load) {
            ASSERT_EQ(readMetafile(bytes).pixels, first) << "load " << load;
        }
    }
}
