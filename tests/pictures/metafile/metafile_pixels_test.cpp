#include "metafilechecks.h"
#include "wmfwriter.h"

#include "pictures/metafile/metafile.h"

#include <gtest/gtest.h>

#include <vector>

using pictures::readMetafile;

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

// ---- colours of bitmaps without a colour table

namespace {

struct TablelessDib {
    const char* name;
    int bitCount;
    QByteArray row; // one stored row, padded to 4 bytes
    std::vector<QColor> pixels;
};

void PrintTo(const TablelessDib& c, std::ostream* out) {
    *out << c.name;
}

QColor greyOf(int level) {
    return QColor(level, level, level);
}

class EmfTablelessDib : public ::testing::TestWithParam<TablelessDib> {};

} // namespace

// A table missing where the depth needs one is black and white for 1 bit,
// and the grey of each index for deeper bitmaps.
TEST_P(EmfTablelessDib, ShowsTheColoursItsIndicesStandFor) {
    const TablelessDib& c = GetParam();
    const int width = int(c.pixels.size());
    EmfWriter emf;
    emf.addStretchDib(QRect(0, 0, width * 10, 10), QRect(0, 0, width, 1),
                      dibInfo(width, 1, c.bitCount), c.row);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    for (int i = 0; i < width; ++i) {
        EXPECT_TRUE(isColor(pixels, QPoint(i * 10 + 5, 5), c.pixels[size_t(i)]))
            << "pixel " << i << " is " << qPrintable(pixels.pixelColor(i * 10 + 5, 5).name());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, EmfTablelessDib,
    ::testing::Values(TablelessDib{"OneBit",
                                   1,
                                   QByteArray("\xA0\x00\x00\x00", 4),
                                   {Qt::white, Qt::black, Qt::white, Qt::black}},
                      TablelessDib{"FourBits",
                                   4,
                                   QByteArray("\x05\xF8\x00\x00", 4),
                                   {greyOf(0), greyOf(85), greyOf(255), greyOf(136)}},
                      TablelessDib{"EightBits",
                                   8,
                                   QByteArray("\x00\x80\xFF\x11", 4),
                                   {greyOf(0), greyOf(128), greyOf(255), greyOf(17)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfDibPatternBrush, OfOneBitPaintsItsOwnTwoColours) {
    // Unlike a monochrome brush, a DIB pattern brush keeps its colour table,
    // whatever the text and background colours.
    EmfWriter emf;
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrSetTextColor, {green});
    emf.add(emrSetBkColor, {0x00FFFF});
    emf.addPatternBrush(1, dibRgbColors, dibInfo(8, 8, 1) + colorTable({0xFF0000, 0x0000FF}),
                        stripedMonoBits(), false);
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {0, 0, 33, 33});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // The top row is the last stored, a set one.
    for (int y = 0; y < 32; ++y) {
        const QColor expected = y % 2 ? Qt::red : Qt::blue;
        for (int x = 0; x < 32; x += 7) {
            ASSERT_TRUE(isColor(pixels, QPoint(x, y), expected))
                << x << "," << y << " is " << qPrintable(pixels.pixelColor(x, y).name());
        }
    }
}

// ---- blending blits

namespace {

constexpr uint32_t emrAlphaBlend = 114;
constexpr uint32_t emrTransparentBlt = 116;
constexpr uint32_t acSrcAlpha = 0x01000000;

// A 32-bit bitmap of one row, pixels given as premultiplied 0xAARRGGBB.
QByteArray row32(std::initializer_list<uint32_t> argb) {
    QByteArray bits;
    for (uint32_t p : argb) {
        appendU32(bits, p);
    }
    return bits;
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2 && a.alpha() == b.alpha();
}

// Three pixels of the bitmap, 10 times as large, over blue.
QImage blendedOverBlue(uint32_t blendFunction, const QByteArray& bits) {
    EmfWriter emf = emfWithBrush(blue);
    emf.add(emrRectangle, {0, 0, 100, 100});
    emf.addBlit(emrAlphaBlend, QRect(10, 10, 30, 10), blendFunction, QRect(0, 0, 3, 1),
                dibInfo(3, 1, 32), bits);
    return readMetafile(emf.bytes()).pixels;
}

} // namespace

TEST(EmfAlphaBlend, BlendsEachPixelByItsOwnAlpha) {
    // Half red at half alpha, nothing, opaque green.
    const QImage pixels =
        blendedOverBlue(0x00FF0000 | acSrcAlpha, row32({0x80800000, 0x00000000, 0xFF00FF00}));
    EXPECT_TRUE(near(pixels.pixelColor(15, 15), QColor(128, 0, 127)))
        << qPrintable(pixels.pixelColor(15, 15).name());
    EXPECT_TRUE(isColor(pixels, QPoint(25, 15), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(35, 15), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(45, 15), Qt::blue));
}

TEST(EmfAlphaBlend, BlendsTheWholeBitmapByItsConstantAlpha) {
    // Without per-pixel alpha, the bitmap's alpha bytes are not used.
    const QImage pixels = blendedOverBlue(0x00800000, row32({0x00FF0000, 0x0000FF00, 0xFFFFFFFF}));
    EXPECT_TRUE(near(pixels.pixelColor(15, 15), QColor(128, 0, 127)))
        << qPrintable(pixels.pixelColor(15, 15).name());
    EXPECT_TRUE(near(pixels.pixelColor(25, 15), QColor(0, 128, 127)))
        << qPrintable(pixels.pixelColor(25, 15).name());
    EXPECT_TRUE(near(pixels.pixelColor(35, 15), QColor(128, 128, 255)))
        << qPrintable(pixels.pixelColor(35, 15).name());
}

TEST(EmfTransparentBlt, LeavesThePixelsOfItsColourKeyAndCopiesTheOthers) {
    // Blue as the key: as a raster operation its index 0xFF would paint white.
    EmfWriter emf = emfWithBrush(green);
    emf.add(emrRectangle, {0, 0, 100, 100});
    emf.addBlit(emrTransparentBlt, QRect(10, 10, 40, 20), blue, QRect(0, 0, 2, 1), dibInfo24(2, 1),
                dibBits24(2, 1, {0x0000FF, 0xFF0000}));
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(20, 20), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(40, 20), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(60, 20), Qt::green));
}

// ---- pens

TEST(EmfExtendedPen, ACosmeticOneIsOnePixelWideWhateverItsWidthSays) {
    for (const auto& [style, thick] : {std::pair{0x00000u, false}, std::pair{0x10000u, true}}) {
        QByteArray pen;
        for (uint32_t v : {0u, 0u, 0u, 0u, style, 20u, 0u, uint32_t(red), 0u, 0u}) {
            appendU32(pen, v);
        }
        EmfWriter emf;
        emf.addWithTail(95, {1}, pen);
        emf.add(emrSelectObject, {1});
        QByteArray line;
        for (int v : {10, 50, 90, 50}) {
            appendU16(line, uint16_t(v));
        }
        emf.addWithTail(emrPolyline16, {0, 0, 0, 0, 2}, line);
        const QImage pixels = readMetafile(emf.bytes()).pixels;
        EXPECT_TRUE(isColor(pixels, QPoint(50, 50), Qt::red)) << std::hex << style;
        EXPECT_EQ(isColor(pixels, QPoint(50, 45), Qt::red), thick) << std::hex << style;
        EXPECT_EQ(isColor(pixels, QPoint(50, 55), Qt::red), thick) << std::hex << style;
    }
}

// ---- Windows metafile bitmaps

namespace {

// A 2 x 2 bitmap, red on top and blue below, as a packed DIB.
QByteArray redOverBlue() {
    return dibInfo24(2, 2) + dibBits24(2, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF});
}

} // namespace

TEST(WmfPatternBrush, OfStyleBsPatternIsNotReadAsADib) {
    // As Windows 3 wrote it, a BS_PATTERN brush carries a device-dependent
    // bitmap, which stands in grey; any other style carries a DIB.
    for (const auto& [style, wanted] :
         {std::pair{3, QColor(Qt::gray)}, std::pair{5, QColor(Qt::red)}}) {
        WmfWriter wmf(QRect(0, 0, 100, 100), 96);
        wmf.add(0x02FA, {5, 0, 0, 0, 0}); // null pen
        wmf.add(0x012D, {0});
        QByteArray dib = dibInfo24(2, 2) + dibBits24(2, 2, QList<uint32_t>(4, 0xFF0000));
        wmf.addWithTail(0x0142, {style, 0}, dib); // DIBCREATEPATTERNBRUSH
        wmf.add(0x012D, {1});
        wmf.add(0x041B, {50, 50, 10, 10});
        const QImage pixels = readMetafile(wmf.bytes()).pixels;
        EXPECT_TRUE(isColor(pixels, QPoint(30, 30), wanted))
            << "style " << style << ": " << qPrintable(pixels.pixelColor(30, 30).name());
    }
}

TEST(MetafileBitmapSource, RowsCountFromTheTopForBlitsAndFromTheBottomForDibRecords) {
    // The source rectangle 0, 0, 2 x 1 of the bitmap, drawn 10 times as large.
    struct Case {
        const char* record;
        QByteArray bytes;
        QColor shown;
    };
    WmfWriter blt(QRect(0, 0, 100, 100), 96);
    blt.addWithTail(0x0B41, {0x0020, 0x00CC, 1, 2, 0, 0, 10, 20, 10, 10}, redOverBlue());
    WmfWriter stretchDib(QRect(0, 0, 100, 100), 96);
    stretchDib.addWithTail(0x0F43, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 10, 20, 10, 10}, redOverBlue());
    EmfWriter emfBlt;
    emfBlt.addBlit(77, QRect(10, 10, 20, 10), 0x00CC0020, QRect(0, 0, 2, 1), dibInfo24(2, 2),
                   dibBits24(2, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}));
    EmfWriter emfDib;
    emfDib.addStretchDib(QRect(10, 10, 20, 10), QRect(0, 0, 2, 1), dibInfo24(2, 2),
                         dibBits24(2, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}));
    for (const Case& c : {Case{"META_DIBSTRETCHBLT", blt.bytes(), Qt::red},
                          Case{"META_STRETCHDIB", stretchDib.bytes(), Qt::blue},
                          Case{"EMR_STRETCHBLT", emfBlt.bytes(), Qt::red},
                          Case{"EMR_STRETCHDIBITS", emfDib.bytes(), Qt::blue}}) {
        const QImage pixels = readMetafile(c.bytes).pixels;
        EXPECT_TRUE(isColor(pixels, QPoint(20, 15), c.shown))
            << c.record << ": " << qPrintable(pixels.pixelColor(20, 15).name());
        EXPECT_TRUE(isBlank(pixels, QPoint(20, 25))) << c.record;
    }
}

TEST(WmfPatternBrush, IsLaidOnDevicePixelsWhateverTheWindowAndShrinksInThePreview) {
    // Stripes 4 pixels high, the window twice the picture's size; the
    // preview at half the size.
    WmfWriter wmf(QRect(0, 0, 200, 200), 96);
    wmf.add(0x020C, {400, 400}); // SetWindowExt
    wmf.add(0x02FA, {5, 0, 0, 0, 0});
    wmf.add(0x012D, {0});
    QByteArray bits;
    for (int row = 0; row < 8; ++row) {
        bits.append(row < 4 ? "\xFF\x00\x00\x00" : "\x00\x00\x00\x00", 4);
    }
    wmf.addWithTail(0x0142, {5, 0}, dibInfo(8, 8, 1) + colorTable({0xFF0000, 0x0000FF}) + bits);
    wmf.add(0x012D, {1});
    wmf.add(0x041B, {401, 401, 0, 0});
    const QByteArray bytes = wmf.bytes();
    const QImage loaded = readMetafile(bytes).pixels;
    const QImage preview = pictures::previewMetafile(bytes, QSize(100, 100)).pixels;
    for (int y = 0; y < 16; ++y) {
        EXPECT_TRUE(isColor(loaded, QPoint(50, y), y % 8 < 4 ? Qt::red : Qt::blue)) << "row " << y;
        EXPECT_TRUE(isColor(preview, QPoint(25, y), y % 4 < 2 ? Qt::red : Qt::blue))
            << "preview row " << y;
    }
}
