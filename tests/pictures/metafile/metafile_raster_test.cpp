// Blits by their ternary raster operation, and the operations themselves.
#include "metafilechecks.h"
#include "wmfwriter.h"

#include "pictures/metafile/metafile.h"
#include "pictures/metafile/rasteroperation.h"

#include <gtest/gtest.h>

using pictures::readMetafile;
using pictures::metafile::RasterOperation;

namespace {

// Only bits 16 to 23 of `code`, the operation's index, decide what these tests expect: 0x00CC0020
// >> 16 is 0xCC. The entries named by index have a zero low word, so a reader that looked codes up
// by their full value would fail on them.
struct Operation {
    const char* name;
    uint32_t code;
};

// The operations as GDI names them, and others that only their index defines.
const Operation usingTheSource[] = {
    {"SRCCOPY", 0x00CC0020},     {"SRCPAINT", 0x00EE0086},   {"SRCAND", 0x008800C6},
    {"SRCINVERT", 0x00660046},   {"SRCERASE", 0x00440328},   {"NOTSRCCOPY", 0x00330008},
    {"NOTSRCERASE", 0x001100A6}, {"MERGECOPY", 0x00C000CA},  {"MERGEPAINT", 0x00BB0226},
    {"PATPAINT", 0x00FB0A09},    {"PSDPxax", 0x00B8074A},    {"DSPDxax", 0x00E20746},
    {"index 0x1B", 0x001B0000},  {"index 0x9C", 0x009C0000},
};
// An index belongs here when its bits come out the same for source 0 and source 1: bits 0-1 equal
// bits 2-3, and bits 4-5 equal bits 6-7. 0x5A is 01 01 10 10, so it qualifies; 0x66 is 01 10 01
// 10, so it does not.
const Operation withoutTheSource[] = {
    {"PATCOPY", 0x00F00021},    {"PATINVERT", 0x005A0049}, {"DSTINVERT", 0x00550009},
    {"BLACKNESS", 0x00000042},  {"WHITENESS", 0x00FF0062}, {"index 0xA0", 0x00A00000},
    {"index 0x0F", 0x000F0000},
};

// Every channel of the destination is 0xAA, of the brush 0xF0 and of the
// source 0xCC, so that every channel of the result is the operation's index.
constexpr uint32_t destination = 0xAAAAAA;
// With all channels equal, a value reads the same as a COLORREF (red lowest) and as a QRgb (blue
// lowest), so these constants go unconverted into brush records, bitmap pixels and expected
// colours.
constexpr uint32_t pattern = 0xF0F0F0;
constexpr uint32_t source = 0xCCCCCC;
// Covers pixels 20 to 39 both ways: QRect's bottomRight() is the last pixel inside, (39, 39).
const QRect blitted(20, 20, 20, 20);

// The order matters: the rectangle is filled with the destination colour before brush 2 is
// selected, so brush 2 is left as the pattern for the blit that the caller adds.
EmfWriter destinationAndBrush() {
    EmfWriter emf = emfWithBrush(int32_t(destination));
    emf.add(emrRectangle, {0, 0, 101, 101});
    emf.add(emrCreateBrushIndirect, {2, 0, int32_t(pattern), 0});
    emf.add(emrSelectObject, {2});
    return emf;
}

QColor grey(int level) {
    return QColor(level, level, level);
}

// The blitted square shows `inside`, and the destination around it is untouched.
void expectBlit(const QImage& pixels, QColor inside) {
    for (QPoint at : {blitted.topLeft(), blitted.center(), blitted.bottomRight()})
        EXPECT_TRUE(isColor(pixels, at, inside))
            << at.x() << "," << at.y() << " is " << qPrintable(pixels.pixelColor(at).name());
    // (19, 19) and (40, 40) touch the square at its corners, so a blit one pixel too large, or
    // shifted diagonally, shows here.
    for (QPoint at : {blitted.topLeft() - QPoint(1, 1), blitted.bottomRight() + QPoint(1, 1)})
        EXPECT_TRUE(isColor(pixels, at, QColor(QRgb(destination))))
            << at.x() << "," << at.y() << " is " << qPrintable(pixels.pixelColor(at).name());
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and names must stay
// distinct within a suite: "index 0x1B" becomes "index_0x1B".
std::string nameOf(const ::testing::TestParamInfo<Operation>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Two fixtures, because a TEST_P runs for every value its suite is instantiated with, and the two
// lists expect opposite results from a blit without a bitmap.
class EmfBlit : public ::testing::TestWithParam<Operation> {};
class EmfPatternBlit : public ::testing::TestWithParam<Operation> {};

} // namespace

TEST(RasterOperation, GivesItsIndexForTheCanonicalPatternSourceAndDestination) {
    for (quint32 index = 0; index < 256; ++index) {
        const RasterOperation rop(index << 16);
        // The inputs fill only the low byte. In the 24 bits above it all three are 0, so bit 0 of
        // the index is repeated there, and odd indices would give ones without the mask.
        EXPECT_EQ(rop.apply(0xF0, 0xCC, 0xAA) & 0xFF, index) << index;
        // The multiplication copies the index into all four bytes, 0x66 to 0x66666666, which shows
        // that whole pixels are combined at once; 255 * 0x01010101 still fits in 32 bits.
        EXPECT_EQ(rop.apply(0xF0F0F0F0, 0xCCCCCCCC, 0xAAAAAAAA), index * 0x01010101) << index;
    }
}

TEST(RasterOperation, KnowsWhichOfItsInputsItUses) {
    struct Case {
        uint32_t code;
        bool pattern, source, destination;
    };
    for (const Case& c :
         {Case{0x00CC0020, false, true, false}, Case{0x00AA0029, false, false, true},
          Case{0x00F00021, true, false, false}, Case{0x005A0049, true, false, true},
          Case{0x00C000CA, true, true, false}, Case{0x00B8074A, true, true, true},
          Case{0x00000042, false, false, false}, Case{0x00550009, false, false, true},
          Case{0x00EE0086, false, true, true}}) {
        const RasterOperation rop(c.code);
        EXPECT_EQ(rop.usesPattern(), c.pattern) << std::hex << c.code;
        EXPECT_EQ(rop.usesSource(), c.source) << std::hex << c.code;
        EXPECT_EQ(rop.usesDestination(), c.destination) << std::hex << c.code;
        // A composition exists unless pattern and source are both used. 0x5A, pattern with
        // destination, has one; 0xC0 has none, although it ignores the destination.
        EXPECT_EQ(rop.composition().has_value(), !(c.pattern && c.source)) << std::hex << c.code;
    }
    // Index 0xAA returns the destination itself. 0x55 also uses nothing but the destination, yet
    // inverts it, so using only the destination is not enough to count as leaving it alone.
    EXPECT_TRUE(RasterOperation(0x00AA0029).leavesDestination());
    EXPECT_FALSE(RasterOperation(0x00550009).leavesDestination());
}

TEST_P(EmfBlit, CombinesSourceBrushAndDestinationByItsDefinition) {
    EmfWriter emf = destinationAndBrush();
    // Four equal pixels make the result independent of how 2 x 2 is stretched to 20 x 20. For
    // 0xB8, P ^ (S & (D ^ P)) is 0xF0 ^ (0xCC & 0x5A) = 0xF0 ^ 0x48 = 0xB8, the grey expected.
    emf.addStretchBlt(blitted, GetParam().code, 2, 2, {source, source, source, source});
    expectBlit(readMetafile(emf.bytes()).pixels, grey(int(GetParam().code >> 16)));
}

// Without a bitmap the square must keep the destination's colour; treating the absent source as
// black or white would change it for most of these operations.
TEST_P(EmfBlit, NeedingASourceItHasNotDrawsNothing) {
    EmfWriter emf = destinationAndBrush();
    emf.addBitBltWithoutBitmap(blitted, GetParam().code);
    expectBlit(readMetafile(emf.bytes()).pixels, QColor(QRgb(destination)));
}

INSTANTIATE_TEST_SUITE_P(Operations, EmfBlit, ::testing::ValuesIn(usingTheSource), nameOf);

TEST_P(EmfPatternBlit, NeedsNoBitmap) {
    EmfWriter emf = destinationAndBrush();
    emf.addBitBltWithoutBitmap(blitted, GetParam().code);
    expectBlit(readMetafile(emf.bytes()).pixels, grey(int(GetParam().code >> 16)));
}

TEST_P(EmfPatternBlit, IgnoresTheBitmapItIsGiven) {
    EmfWriter emf = destinationAndBrush();
    // The bitmap's pixels differ from one another and three are saturated colours, so a trace of
    // them in the result would break the uniform grey.
    emf.addStretchBlt(blitted, GetParam().code, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0});
    expectBlit(readMetafile(emf.bytes()).pixels, grey(int(GetParam().code >> 16)));
}

INSTANTIATE_TEST_SUITE_P(Operations, EmfPatternBlit, ::testing::ValuesIn(withoutTheSource), nameOf);

// A plain TEST that does not use the fixture: the parameterized tests run under the suite name
// "Operations/EmfBlit", so the two do not clash.
TEST(EmfBlit, ThatLeavesTheDestinationAloneKeepsAChartBehindIt) {
    // As office charts begin and end: a blit over the whole picture that changes nothing.
    EmfWriter emf = emfWithBrush(red);
    // Comes before anything is painted, so it must also leave the empty picture transparent, which
    // the blank checks at the end confirm.
    emf.addBitBltWithoutBitmap(QRect(0, 0, 100, 100), 0x00AA0029);
    emf.add(emrRectangle, {10, 40, 30, 90});
    emf.add(emrCreateBrushIndirect, {2, 0, blue, 0});
    emf.add(emrSelectObject, {2});
    emf.add(emrRectangle, {50, 20, 70, 90});
    emf.addBitBltWithoutBitmap(QRect(0, 0, 100, 100), 0x00AA0029);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // A record's right and bottom edges are exclusive: {10, 40, 30, 90} fills columns 10 to 29 and
    // rows 40 to 89.
    expectFilled(pixels, QRect(QPoint(10, 40), QPoint(29, 89)), Qt::red);
    expectFilled(pixels, QRect(QPoint(50, 20), QPoint(69, 89)), Qt::blue);
    EXPECT_TRUE(isBlank(pixels, QPoint(5, 5)));
    EXPECT_TRUE(isBlank(pixels, QPoint(90, 50)));
}

TEST(WmfBlit, ThatLeavesTheDestinationAloneDrawsNothing) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    // WMF parameters run bottom, right, top, left, so this square goes from 10 to 50 and its left
    // outline lies on column 10.
    wmf.add(0x041B, {50, 50, 10, 10}); // Rectangle, white brush and black pen
    // DIBBITBLT without a bitmap over the whole picture: rop, source, reserved, size, place.
    wmf.add(0x0940, {0x0029, 0x00AA, 0, 0, 0, 100, 100, 0, 0});
    // PATBLT of the same: rop, size, place.
    wmf.add(0x061D, {0x0029, 0x00AA, 100, 100, 0, 0});
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(30, 30), Qt::white));
    EXPECT_TRUE(isColor(pixels, QPoint(10, 30), Qt::black));
    EXPECT_TRUE(isBlank(pixels, QPoint(70, 70)));
}

TEST(EmfBlit, CombiningAllThreeOverATallAreaGivesEveryRowItsResult) {
    // Such blits are combined band by band: no row may be left out or take
    // another row's destination.
    EmfWriter emf(QRect(0, 0, 3000, 3000), QRect(0, 0, 300, 300));
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, int32_t(destination), 0});
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {0, 0, 301, 301});
    emf.add(emrCreateBrushIndirect, {2, 0, int32_t(pattern), 0});
    emf.add(emrSelectObject, {2});
    emf.add(emrCreateBrushIndirect, {3, 0, int32_t(0xFFFFFF), 0});
    emf.add(emrSelectObject, {3});
    emf.add(emrRectangle, {0, 150, 301, 301}); // a white lower half
    // Brush 2 must be selected again: the blit takes its pattern from the current brush, which
    // would otherwise be the white one.
    emf.add(emrSelectObject, {2});
    const uint32_t psdpxax = 0x00B8074A;
    emf.addStretchBlt(QRect(0, 0, 300, 300), psdpxax, 2, 2, {source, source, source, source});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    const RasterOperation rop(psdpxax);
    for (int y = 0; y < 300; ++y) {
        // The two halves give different results, so a row combined with the wrong destination
        // shows: over 0xAA the operation gives 0xB8, over white 0xF0 ^ (0xCC & 0x0F) = 0xFC.
        const uint32_t under = y < 150 ? destination : 0xFFFFFF;
        const QColor expected(QRgb(rop.apply(pattern, source, under) & 0xFFFFFF));
        ASSERT_TRUE(isColor(pixels, QPoint(150, y), expected))
            << "row " << y << " is " << qPrintable(pixels.pixelColor(150, y).name());
    }
}

// ---- drawing modes (SetROP2)

namespace {

constexpr uint32_t emrSetRop2 = 20;
// The three channels differ, so swapping red and blue on the way through a COLORREF would show.
constexpr uint32_t penRgb = 0x3366CC;
constexpr uint32_t greyRgb = 0x808080;

struct DrawingMode {
    const char* name;
    int mode;
    // The mode's result for the pen p and what is there d, as GDI defines it.
    uint32_t (*result)(uint32_t p, uint32_t d);
};

// All sixteen functions of two bits. Mode minus one is the truth table, with bit 2p + d holding
// the result: R2_XORPEN is 7, and 6 is 0110, set where p and d differ. Results may have bits above
// the 24 of colour, which opaque() replaces.
const DrawingMode drawingModes[] = {
    {"R2_BLACK", 1, [](uint32_t, uint32_t) { return 0u; }},
    {"R2_NOTMERGEPEN", 2, [](uint32_t p, uint32_t d) { return ~(p | d); }},
    {"R2_MASKNOTPEN", 3, [](uint32_t p, uint32_t d) { return ~p & d; }},
    {"R2_NOTCOPYPEN", 4, [](uint32_t p, uint32_t) { return ~p; }},
    {"R2_MASKPENNOT", 5, [](uint32_t p, uint32_t d) { return p & ~d; }},
    {"R2_NOT", 6, [](uint32_t, uint32_t d) { return ~d; }},
    {"R2_XORPEN", 7, [](uint32_t p, uint32_t d) { return p ^ d; }},
    {"R2_NOTMASKPEN", 8, [](uint32_t p, uint32_t d) { return ~(p & d); }},
    {"R2_MASKPEN", 9, [](uint32_t p, uint32_t d) { return p & d; }},
    {"R2_NOTXORPEN", 10, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
    {"R2_NOP", 11, [](uint32_t, uint32_t d) { return d; }},
    {"R2_MERGENOTPEN", 12, [](uint32_t p, uint32_t d) { return ~p | d; }},
    {"R2_COPYPEN", 13, [](uint32_t p, uint32_t) { return p; }},
    {"R2_MERGEPENNOT", 14, [](uint32_t p, uint32_t d) { return p | ~d; }},
    {"R2_MERGEPEN", 15, [](uint32_t p, uint32_t d) { return p | d; }},
    {"R2_WHITE", 16, [](uint32_t, uint32_t) { return ~0u; }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawingMode; otherwise failures print the struct's raw bytes.
void PrintTo(const DrawingMode& m, std::ostream* out) {
    *out << m.name;
}

// Swaps red and blue: 0x3366CC becomes 0xCC6633.
int32_t colorRef(uint32_t rgb) {
    return int32_t((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

QColor opaque(uint32_t rgb) {
    return QColor(QRgb(0xFF000000 | (rgb & 0xFFFFFF)));
}

class EmfDrawingMode : public ::testing::TestWithParam<DrawingMode> {};

} // namespace

// A band across grey on the left and nothing on the right: over the grey the
// mode combines the brush with it; over nothing with black, which is what a
// pixel nothing has painted is to it, and the result is opaque.
TEST_P(EmfDrawingMode, CombinesWithThePictureAsItsDefinitionSays) {
    const DrawingMode& m = GetParam();
    EmfWriter emf = emfWithBrush(colorRef(greyRgb));
    emf.add(emrRectangle, {0, 0, 50, 100});
    emf.add(emrCreateBrushIndirect, {2, 0, colorRef(penRgb), 0});
    emf.add(emrSelectObject, {2});
    // Set only after the grey is down, so that the grey itself is painted in the default copying
    // mode.
    emf.add(emrSetRop2, {m.mode});
    // Fills rows 20 to 39 across the whole width. The grey ends at column 49, so x = 25 and x = 75
    // sample the two sides, and y = 60 lies below the band.
    emf.add(emrRectangle, {0, 20, 100, 40});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    const QPoint overGrey(25, 30), overNothing(75, 30);
    EXPECT_TRUE(isColor(pixels, overGrey, opaque(m.result(penRgb, greyRgb))))
        << qPrintable(pixels.pixelColor(overGrey).name(QColor::HexArgb));
    // R2_NOP is the exception to the opaque result: it must leave an unpainted pixel transparent,
    // not turn it to opaque black.
    if (m.mode == 11) {
        EXPECT_TRUE(isBlank(pixels, overNothing));
    } else {
        EXPECT_TRUE(isColor(pixels, overNothing, opaque(m.result(penRgb, 0))))
            << qPrintable(pixels.pixelColor(overNothing).name(QColor::HexArgb));
    }
    EXPECT_TRUE(isColor(pixels, QPoint(25, 60), opaque(greyRgb)));
    EXPECT_TRUE(isBlank(pixels, QPoint(75, 60)));
}

INSTANTIATE_TEST_SUITE_P(Modes, EmfDrawingMode, ::testing::ValuesIn(drawingModes),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Lines in XOR over nothing on the left and over red on the right, a thin
// one and a wide one of many segments, which is drawn in pieces.
QByteArray xorLines() {
    EmfWriter emf(QRect(0, 0, 4000, 4000), QRect(0, 0, 400, 400));
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, red, 0});
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {200, 0, 400, 400});
    // Follows the red rectangle, which would otherwise be XORed into the picture too; both lines
    // after it are drawn in this mode.
    emf.add(emrSetRop2, {7});
    emf.add(emrCreatePen, {2, 0, 1, 0, green});
    emf.add(emrSelectObject, {2});
    QByteArray thin;
    for (int v : {0, 20, 400, 20}) {
        appendU16(thin, uint16_t(v));
    }
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, 2}, thin);
    emf.add(emrCreatePen, {3, 0, 12, 0, green});
    emf.add(emrSelectObject, {3});
    QByteArray wide;
    constexpr int points = 61;
    for (int i = 0; i < points; ++i) {
        // Multiplying before dividing spreads the 61 points evenly from x = 10 to 390. They are
        // about 6.3 pixels apart under a pen 12 wide, so neighbouring segments overlap heavily.
        appendU16(wide, uint16_t(10 + i * 380 / (points - 1)));
        appendU16(wide, uint16_t(i % 2 ? 300 : 100));
    }
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, points}, wide);
    return emf.bytes();
}

} // namespace

TEST(EmfXorLines, ShowInTheLoadedPictureAsInItsPreview) {
    const QByteArray bytes = xorLines();
    const QImage loaded = readMetafile(bytes).pixels;
    const QImage preview = pictures::previewMetafile(bytes, QSize(200, 200)).pixels;
    ASSERT_EQ(preview.size(), QSize(200, 200));
    // The thin line, over nothing and over red; the wide one where it starts.
    for (const auto& [at, color] : {std::pair{QPoint(100, 20), QColor(Qt::green)},
                                    std::pair{QPoint(300, 20), QColor(Qt::yellow)},
                                    std::pair{QPoint(12, 101), QColor(Qt::green)}}) {
        EXPECT_TRUE(isColor(loaded, at, color))
            << at.x() << "," << at.y() << " "
            << qPrintable(loaded.pixelColor(at).name(QColor::HexArgb));
        // The preview is half the picture's size. QPoint division rounds to the nearest pixel, so
        // (12, 101) becomes (6, 51).
        const QPoint half = at / 2;
        EXPECT_TRUE(isColor(preview, half, color))
            << half.x() << "," << half.y() << " "
            << qPrintable(preview.pixelColor(half).name(QColor::HexArgb));
    }
}

TEST(EmfXorLines, AWideOneIsCombinedOnceWhereItsPiecesOverlap) {
    // Where two pieces of the zigzag, or two of its segments, cover the same
    // pixel, XOR applies once: nothing goes back to black or to red.
    const QImage pixels = readMetafile(xorLines()).pixels;
    int green = 0, yellow = 0;
    // These rows hold the zigzag, 100 to 300, with room for half the pen's width, and leave out
    // the thin line on row 20.
    for (int y = 90; y <= 310; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QRgb p = pixels.pixel(x, y);
            if (x < 200) {
                // A pixel XORed twice over nothing would be opaque black, which is neither
                // transparent nor green.
                ASSERT_TRUE(qAlpha(p) == 0 || p == qRgb(0, 255, 0))
                    << x << "," << y << " "
                    << qPrintable(QColor::fromRgba(p).name(QColor::HexArgb));
                green += p == qRgb(0, 255, 0);
            } else {
                // Here a second XOR gives red again, the same as a pixel never covered, so this
                // check cannot tell them apart; the count of yellow pixels below does.
                ASSERT_TRUE(p == qRgb(255, 0, 0) || p == qRgb(255, 255, 0))
                    << x << "," << y << " "
                    << qPrintable(QColor::fromRgba(p).name(QColor::HexArgb));
                yellow += p == qRgb(255, 255, 0);
            }
        }
    }
    // Half the nominal area of 30 segments, 200 rows high and 12 wide: 36000 pixels. The zigzag
    // spans about 190 columns by 200 rows on each side, some 38000, so it has to be filled almost
    // without gaps.
    EXPECT_GT(green, 30 * 200 * 12 / 2);
    EXPECT_GT(yellow, 30 * 200 * 12 / 2);
}

TEST(EmfInvertRgn, TurnsNothingWhiteAndGreyToItsInverse) {
    EmfWriter emf = emfWithBrush(colorRef(greyRgb));
    // Grey ends at column 49, inside the region's 20 to 79, so the inversion meets both painted
    // and unpainted pixels.
    emf.add(emrRectangle, {0, 0, 50, 100});
    // bounds, region size, then one rectangle 20..80 x 20..40
    emf.add(73, {0, 0, 0, 0, 48, 32, 1, 1, 16, 20, 20, 80, 40, 20, 20, 80, 40});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // 0x80 inverts to 0x7F in each channel; an unpainted pixel counts as black and so becomes
    // opaque white.
    EXPECT_TRUE(isColor(pixels, QPoint(30, 30), opaque(~greyRgb)));
    EXPECT_TRUE(isColor(pixels, QPoint(60, 30), Qt::white));
    EXPECT_TRUE(isColor(pixels, QPoint(30, 60), opaque(greyRgb)));
    EXPECT_TRUE(isBlank(pixels, QPoint(60, 60)));
}
