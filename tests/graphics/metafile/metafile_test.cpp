/*
 * Builds EMF and WMF files in memory record by record, decodes them with readMetafile and checks
 * the picture's size and pixels, or the message of the error thrown. The mapping and clipping
 * suites replay a case's setup records between selecting a brush and drawing one rectangle, so the
 * order of records is part of each test. Colour checks probe single points where the result is
 * exact and count pixels where it depends on fonts or hatching. The last tests cut, corrupt or
 * falsify files and accept either a bounded picture or the one rejection message.
 */
#include "emfwriter.h"
#include "wmfwriter.h"

#include "graphics/metafile/metafile.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>
#include <random>

using graphics::DecodedPicture;
using graphics::PictureError;
using graphics::readMetafile;

namespace {

// Record types and values of the formats, as the fixtures write them.
enum : uint32_t {
    emrPolygon = 3,
    emrSetWindowExtEx = 9,
    emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11,
    emrSetViewportOrgEx = 12,
    emrSetMapMode = 17,
    emrSetBkMode = 18,
    emrSetTextColor = 24,
    emrSetBkColor = 25,
    emrExcludeClipRect = 29,
    emrIntersectClipRect = 30,
    emrSaveDc = 33,
    emrRestoreDc = 34,
    emrSetWorldTransform = 35,
    emrSelectObject = 37,
    emrCreateBrushIndirect = 39,
    emrRectangle = 43,
    emrBeginPath = 59,
    emrEndPath = 60,
    emrFillPath = 62,
    emrExtSelectClipRgn = 75,
    emrPolyline16 = 87,
};
// The high bit marks a stock object instead of an index into the file's own objects. The cast is
// needed because the fields are signed and the value exceeds INT32_MAX.
constexpr int32_t nullPen = int32_t(0x80000008);
// In records red is the low byte and blue the third, the reverse of the 0xRRGGBB values given to
// the bitmap helpers, where 0xFF0000 is red.
constexpr int32_t red = 0x0000FF;
constexpr int32_t green = 0x00FF00;
constexpr int32_t blue = 0xFF0000;

// Transform records store floats by their bit pattern. An ordinary conversion would write 2 for
// 2.0f instead of 0x40000000.
int32_t floatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A file that is read without error gives an empty string, so a comparison with the expected
// message fails. Exceptions of other types pass through and fail the test.
QString messageOf(const QByteArray& bytes) {
    try {
        readMetafile(bytes);
    } catch (const PictureError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Starts an EMF of 100 x 100 pixels with a solid brush of the colour and no
// outline, after the given mapping records.
EmfWriter emfWithBrush(int32_t colorRef) {
    EmfWriter emf;
    // Without the null pen a black outline would cover the corner pixels that expectFilled
    // compares with the brush colour.
    emf.add(emrSelectObject, {nullPen});
    // The fields are object index, style, colour and hatch. Index 1 is now taken, so tests that
    // create more objects use 2 and up, or replace this one.
    emf.add(emrCreateBrushIndirect, {1, 0, colorRef, 0});
    emf.add(emrSelectObject, {1});
    return emf;
}

// The bounds are checked first because pixelColor needs a valid position. The comparison includes
// alpha, so a half-transparent pixel of the right hue does not match.
bool isColor(const QImage& image, QPoint at, QColor color) {
    return image.rect().contains(at) && image.pixelColor(at) == color;
}

// A point off the picture counts as blank, which lets expectFilled examine areas that touch the
// picture's edge.
bool isBlank(const QImage& image, QPoint at) {
    return !image.rect().contains(at) || qAlpha(image.pixel(at)) == 0;
}

// The rectangle [left, right) x [top, bottom) is filled with the colour and
// the pixels just around it are not painted.
void expectFilled(const QImage& image, QRect area, QColor color) {
    // QRect's right() and bottom() are the last pixels inside: an area from 10,10 to 29,19 is 20 x
    // 10 and stands for [10, 30) x [10, 20).
    for (QPoint inside :
         {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight(), area.center()}) {
        EXPECT_TRUE(isColor(image, inside, color))
            << "at " << inside.x() << "," << inside.y() << " "
            << qPrintable(image.pixelColor(inside).name(QColor::HexArgb));
    }
    // These probes catch a fill that is one pixel too large or shifted: two diagonal neighbours
    // and the pixels beside the middle of the left and right edges.
    for (QPoint outside : {area.topLeft() - QPoint(1, 1), area.bottomRight() + QPoint(1, 1),
                           QPoint(area.left() - 1, area.center().y()),
                           QPoint(area.right() + 1, area.center().y())}) {
        EXPECT_TRUE(isBlank(image, outside)) << "at " << outside.x() << "," << outside.y();
    }
}

// Both loops include the last row and column, in line with QRect. Positions off the image add
// nothing, so the area may reach beyond it.
int countPixels(const QImage& image, QRect area, bool (*wanted)(QRgb)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.rect().contains(x, y) && wanted(image.pixel(x, y));
        }
    }
    return count;
}

bool painted(QRgb p) {
    return qAlpha(p) != 0;
}
// The limits leave room for shades near the pure colour, such as blended glyph edges or the
// columns close to the end of a gradient.
bool reddish(QRgb p) {
    return qAlpha(p) > 0 && qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}
bool greenish(QRgb p) {
    return qAlpha(p) > 0 && qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100;
}
bool bluish(QRgb p) {
    return qAlpha(p) > 0 && qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

} // namespace

// ---- what is and is not a metafile

struct Rejected {
    // Used as the test's name, so it may hold only letters, digits and underscores. The same goes
    // for the other case structs here.
    const char* name;
    QByteArray bytes;
};

class MetafileRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(MetafileRejects, WithTheMetafileMessage) {
    EXPECT_EQ(messageOf(GetParam().bytes), QStringLiteral("MetaFichier incorrect"));
}

// The array is taken by value, so the change stays in the returned copy.
QByteArray withByte(QByteArray bytes, int at, char value) {
    bytes[at] = value;
    return bytes;
}

// Byte 40 is the first of the EMF signature and byte 0 belongs to the type of the first record,
// which must be 1. Dropping 22 bytes removes the whole placeable header of a WMF, and keeping 8
// leaves little more than its key. The GIF needs its length spelled out because it contains zero
// bytes.
INSTANTIATE_TEST_SUITE_P(
    NotMetafiles, MetafileRejects,
    ::testing::Values(
        Rejected{"Empty", QByteArray()}, Rejected{"Text", QByteArray("Ceci n'est pas une image\n")},
        Rejected{"Gif", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)},
        Rejected{"EmfWithoutSignature", withByte(EmfWriter().bytes(), 40, 'X')},
        Rejected{"EmfOfAnotherFirstRecord", withByte(EmfWriter().bytes(), 0, 2)},
        Rejected{"EmfHeaderCutShort", EmfWriter().bytes().left(60)},
        Rejected{"WmfWithBadChecksum", WmfWriter(QRect(0, 0, 100, 100), 96).bytesWithBadChecksum()},
        Rejected{"WmfWithoutPlaceableHeader", WmfWriter(QRect(0, 0, 100, 100), 96).bytes().mid(22)},
        Rejected{"PlaceableKeyAlone", WmfWriter(QRect(0, 0, 100, 100), 96).bytes().left(8)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the size a metafile is drawn at

struct SizeCase {
    const char* name;
    QByteArray bytes;
    QSize size;
};

class MetafileSize : public ::testing::TestWithParam<SizeCase> {};

// The reported size is the full one, while the pixels are limited to 2000 in each direction
// separately. A picture of 200,000,000 x 10,000,000 thus comes as 2000 x 2000, without its
// proportions.
TEST_P(MetafileSize, IsTheOneItsHeaderGives) {
    const DecodedPicture picture = readMetafile(GetParam().bytes);
    EXPECT_EQ(picture.size, GetParam().size);
    EXPECT_EQ(picture.pixels.size(), GetParam().size.boundedTo(QSize(2000, 2000)));
}

// The device gives the scale: pixels divided by millimetres. A zero size leaves no scale, and the
// reader is then expected to fall back on the bounds.
EmfWriter emfOnDevice(QRect frame, QSize pixels, QSize mm, QRect bounds = QRect(0, 0, 100, 100)) {
    EmfWriter emf(frame, bounds);
    emf.setDevice(pixels, mm);
    return emf;
}

// EMF frames are in hundredths of a millimetre: 3200 is 32 mm, and at 1920 / 320 = 6 pixels per mm
// that makes 192. WMF bounds are divided by their units per inch and taken at 96 pixels per inch:
// 1440 / 1440 x 96 = 96. A resolution of 0 counts as 1440, so 2880 gives 192. The lying frame is
// close to the largest int32, so scaling it in 32 bits would overflow.
INSTANTIATE_TEST_SUITE_P(
    Headers, MetafileSize,
    ::testing::Values(
        SizeCase{"EmfFrameAtTenPixelsPerMm", EmfWriter(QRect(0, 0, 1000, 500)).bytes(),
                 QSize(100, 50)},
        SizeCase{"EmfFrameOnAScreen",
                 emfOnDevice(QRect(0, 0, 3200, 1800), QSize(1920, 1080), QSize(320, 180)).bytes(),
                 QSize(192, 108)},
        SizeCase{"EmfFrameNotAtOrigin", EmfWriter(QRect(500, 500, 300, 200)).bytes(),
                 QSize(30, 20)},
        SizeCase{"EmfWithoutFrameUsesBounds",
                 EmfWriter(QRect(0, 0, 0, 0), QRect(0, 0, 120, 80)).bytes(), QSize(120, 80)},
        SizeCase{"EmfWithoutDeviceUsesBounds",
                 emfOnDevice(QRect(0, 0, 1000, 1000), QSize(0, 0), QSize(0, 0), QRect(0, 0, 64, 32))
                     .bytes(),
                 QSize(64, 32)},
        SizeCase{"EmfLyingFrameKeepsItsSizeNotItsPixels",
                 EmfWriter(QRect(0, 0, 2'000'000'000, 100'000'000)).bytes(),
                 QSize(200'000'000, 10'000'000)},
        SizeCase{"WmfInTwips", WmfWriter(QRect(0, 0, 1440, 720), 1440).bytes(), QSize(96, 48)},
        SizeCase{"WmfAtScreenResolution", WmfWriter(QRect(-50, -50, 100, 100), 96).bytes(),
                 QSize(100, 100)},
        SizeCase{"WmfWithoutResolutionReadAsTwips", WmfWriter(QRect(0, 0, 2880, 1440), 0).bytes(),
                 QSize(192, 96)},
        SizeCase{"WmfLargerThanTheArea", WmfWriter(QRect(0, 0, 30000, 30000), 96).bytes(),
                 QSize(30000, 30000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileDrawing, AnEmptyPictureIsTransparent) {
    const DecodedPicture picture = readMetafile(EmfWriter().bytes());
    EXPECT_EQ(countPixels(picture.pixels, picture.pixels.rect(), painted), 0);
}

// ---- where a filled rectangle lands

struct MappingCase {
    const char* name;
    // Record types with their fields, written in this order before the rectangle.
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> setup;
    // Only a carrier for four numbers. Building it from two points matters: right() and bottom()
    // then return the second point as given, even when y runs upwards and the height is negative,
    // whereas a width and height would read back one less.
    QRect logical; // left, top, right, bottom as the record gives them
};

class EmfMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(EmfMapping, PutsTheRectangleOnItsPixels) {
    EmfWriter emf = emfWithBrush(red);
    for (const auto& [type, fields] : GetParam().setup) {
        QByteArray tail;
        for (int32_t f : fields) {
            // Negative fields go through uint32_t and keep their two's complement bits.
            appendU32(tail, uint32_t(f));
        }
        emf.addWithTail(type, {}, tail);
    }
    const QRect& r = GetParam().logical;
    emf.add(emrRectangle, {r.left(), r.top(), r.right(), r.bottom()});
    const DecodedPicture picture = readMetafile(emf.bytes());
    // Every case maps its rectangle onto the pixels [10, 30) x [10, 20).
    expectFilled(picture.pixels, QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
}

// Each case can be worked out by hand. With a window of 200 on a viewport of 100, x = 60 gives 30.
// The isotropic case has scales 0.5 and 1 and uses 0.5 for both, so y = 40 gives 20. The device
// has 10 pixels per mm, so 10 tenths or 100 hundredths of a millimetre give 10 pixels, with y
// negated. The moving transform adds 10 to x and 5 to y, taking 20,15 to 30,20.
INSTANTIATE_TEST_SUITE_P(
    MapModes, EmfMapping,
    ::testing::Values(
        MappingCase{"Text", {}, QRect(QPoint(10, 10), QPoint(30, 20))},
        MappingCase{"TextWithViewportOrigin",
                    {{emrSetViewportOrgEx, {10, 10}}},
                    QRect(QPoint(0, 0), QPoint(20, 10))},
        MappingCase{"AnisotropicHalves",
                    {{emrSetMapMode, {8}},
                     {emrSetWindowExtEx, {200, 200}},
                     {emrSetViewportExtEx, {100, 100}}},
                    QRect(QPoint(20, 20), QPoint(60, 40))},
        MappingCase{"AnisotropicWindowOrigin",
                    {{emrSetMapMode, {8}}, {emrSetWindowOrgEx, {100, 100}}},
                    QRect(QPoint(110, 110), QPoint(130, 120))},
        MappingCase{"AnisotropicFlipsY",
                    {{emrSetMapMode, {8}},
                     {emrSetWindowExtEx, {100, -100}},
                     {emrSetViewportExtEx, {100, 100}}},
                    QRect(QPoint(10, -10), QPoint(30, -20))},
        MappingCase{"IsotropicKeepsTheSmallerScale",
                    {{emrSetMapMode, {7}},
                     {emrSetWindowExtEx, {100, 100}},
                     {emrSetViewportExtEx, {50, 100}}},
                    QRect(QPoint(20, 20), QPoint(60, 40))},
        MappingCase{"LoMetricTenthsOfMmYUp",
                    {{emrSetMapMode, {2}}},
                    QRect(QPoint(10, -10), QPoint(30, -20))},
        MappingCase{"HiMetricHundredthsOfMm",
                    {{emrSetMapMode, {3}}},
                    QRect(QPoint(100, -100), QPoint(300, -200))},
        MappingCase{"WorldTransformScales",
                    {{emrSetWorldTransform,
                      {floatBits(2), 0, 0, floatBits(2), floatBits(0), floatBits(0)}}},
                    QRect(QPoint(5, 5), QPoint(15, 10))},
        MappingCase{"WorldTransformMoves",
                    {{emrSetWorldTransform,
                      {floatBits(1), 0, 0, floatBits(1), floatBits(10), floatBits(5)}}},
                    QRect(QPoint(0, 5), QPoint(20, 15))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfPlacement, TheFrameLandsOnThePicture) {
    // A frame that starts at 5 mm: what is drawn at 50 device pixels is at 0.
    EmfWriter emf(QRect(500, 500, 500, 500));
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, green, 0});
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {50, 50, 60, 60});
    const DecodedPicture picture = readMetafile(emf.bytes());
    ASSERT_EQ(picture.size, QSize(50, 50));
    // The square touches the picture's corner, so the probes at -1 lie off the image and count as
    // blank.
    expectFilled(picture.pixels, QRect(0, 0, 10, 10), Qt::green);
}

struct WmfMappingCase {
    const char* name;
    // Function numbers with their 16-bit parameters, in the order the file stores them.
    std::vector<std::pair<uint16_t, std::vector<int>>> setup;
    QRect logical;
};

class WmfMapping : public ::testing::TestWithParam<WmfMappingCase> {};

TEST_P(WmfMapping, PutsTheRectangleOnItsPixels) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    // WMF objects carry no index of their own: each takes the lowest free slot, so the pen is 0
    // and the brush 1. Creating another object before these would shift the numbers selected
    // below.
    wmf.add(0x02FA, {5, 0, 0, 0, 0});         // CreatePenIndirect: null pen
    wmf.add(0x012D, {0});                     // SelectObject
    // The colour takes two words, the low one first. Pure red fits in the low word, so the high
    // one is 0.
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0}); // CreateBrushIndirect: solid red
    wmf.add(0x012D, {1});
    for (const auto& [function, words] : GetParam().setup) {
        QByteArray tail;
        for (int w : words) {
            // A word keeps the low 16 bits, so -10 is stored as 0xFFF6.
            appendU16(tail, uint16_t(w));
        }
        wmf.addWithTail(function, {}, tail);
    }
    const QRect& r = GetParam().logical;
    // WMF stores the parameters of this call last to first, hence bottom, right, top, left.
    wmf.add(0x041B, {r.bottom(), r.right(), r.top(), r.left()}); // Rectangle
    const DecodedPicture picture = readMetafile(wmf.bytes());
    ASSERT_EQ(picture.size, QSize(100, 100));
    expectFilled(picture.pixels, QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
}

// The placeable bounds act as the initial window, so without setup one unit is one pixel. An
// extent of 200 on 100 pixels halves 60 to 30, and an origin of -10 moves 0 to 10. Viewport and
// map mode records must have no effect, since the picture's own size decides where the window
// lands.
INSTANTIATE_TEST_SUITE_P(
    Windows, WmfMapping,
    ::testing::Values(
        WmfMappingCase{"BoundsAreTheWindow", {}, QRect(QPoint(10, 10), QPoint(30, 20))},
        WmfMappingCase{
            "WindowExtentScales", {{0x020C, {200, 200}}}, QRect(QPoint(20, 20), QPoint(60, 40))},
        WmfMappingCase{
            "WindowOriginMoves", {{0x020B, {-10, -10}}}, QRect(QPoint(0, 0), QPoint(20, 10))},
        WmfMappingCase{"ViewportRecordsDoNotMoveThePicture",
                       {{0x020D, {40, 40}}, {0x020E, {7, 7}}, {0x0103, {1}}},
                       QRect(QPoint(10, 10), QPoint(30, 20))}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- clipping

struct ClipCase {
    const char* name;
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> setup;
    // Points that must show the brush colour; those in `blank` must stay transparent. Either list
    // may be empty, and then nothing is checked for it.
    std::vector<QPoint> filled;
    std::vector<QPoint> blank;
};

class EmfClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(EmfClipping, LimitsWhatIsPainted) {
    EmfWriter emf = emfWithBrush(blue);
    for (const auto& [type, fields] : GetParam().setup) {
        QByteArray tail;
        for (int32_t f : fields) {
            appendU32(tail, uint32_t(f));
        }
        emf.addWithTail(type, {}, tail);
    }
    // Covers the whole picture, so any blank point is due to the clip alone.
    emf.add(emrRectangle, {0, 0, 100, 100});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    for (QPoint p : GetParam().filled) {
        EXPECT_TRUE(isColor(pixels, p, Qt::blue)) << p.x() << "," << p.y();
    }
    for (QPoint p : GetParam().blank) {
        EXPECT_TRUE(isBlank(pixels, p)) << p.x() << "," << p.y();
    }
}

// Clip rectangles leave out their right and bottom edges: 20 to 40 keeps 39 and drops 40.
// Intersecting it with 30 to 60 leaves 30 to 39. RestoreDC with -1 returns to the latest save. A
// region of 0 bytes with mode 5, copy, removes the clip. The region given in full takes 48 bytes,
// a 32-byte header and one 16-byte rectangle.
INSTANTIATE_TEST_SUITE_P(
    Clips, EmfClipping,
    ::testing::Values(
        ClipCase{"Intersect",
                 {{emrIntersectClipRect, {20, 20, 40, 40}}},
                 {{20, 20}, {39, 39}},
                 {{19, 19}, {40, 40}, {5, 5}}},
        ClipCase{"Exclude",
                 {{emrExcludeClipRect, {20, 20, 40, 40}}},
                 {{19, 19}, {40, 40}, {5, 5}},
                 {{20, 20}, {30, 30}, {39, 39}}},
        ClipCase{
            "IntersectTwice",
            {{emrIntersectClipRect, {20, 20, 40, 40}}, {emrIntersectClipRect, {30, 30, 60, 60}}},
            {{30, 30}, {39, 39}},
            {{25, 25}, {45, 45}}},
        ClipCase{"RestoreDcBringsBackTheWholePicture",
                 {{emrSaveDc, {}}, {emrIntersectClipRect, {20, 20, 40, 40}}, {emrRestoreDc, {-1}}},
                 {{5, 5}, {30, 30}, {90, 90}},
                 {}},
        ClipCase{"NullRegionCopyResets",
                 {{emrIntersectClipRect, {20, 20, 40, 40}}, {emrExtSelectClipRgn, {0, 5}}},
                 {{5, 5}, {90, 90}},
                 {}},
        ClipCase{"PathCopy",
                 {{emrBeginPath, {}},
                  {emrRectangle, {20, 20, 40, 40}},
                  {emrEndPath, {}},
                  {67, {5}}}, // EMR_SELECTCLIPPATH, RGN_COPY
                 {{20, 20}, {39, 39}},
                 {{19, 19}, {40, 40}, {5, 5}}},
        ClipCase{"RegionCopy",
                 {{emrExtSelectClipRgn, {48, 5, 32, 1, 1, 16, 50, 50, 60, 60, 50, 50, 60, 60}}},
                 {{50, 50}, {59, 59}},
                 {{49, 49}, {60, 60}, {5, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- pens, brushes, paths

TEST(EmfDrawing, NullBrushLeavesTheInsideAndThePenDrawsTheEdge) {
    // No pen is selected, so the edge is drawn with the default black one.
    EmfWriter emf;
    emf.add(emrSelectObject, {int32_t(0x80000005)}); // NULL_BRUSH
    emf.add(emrRectangle, {10, 10, 50, 50});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(10, 30), Qt::black));
    EXPECT_TRUE(isBlank(pixels, QPoint(30, 30)));
}

TEST(EmfDrawing, StockBlackBrushFills) {
    EmfWriter emf;
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrSelectObject, {int32_t(0x80000004)}); // BLACK_BRUSH
    emf.add(emrRectangle, {10, 10, 30, 20});
    expectFilled(readMetafile(emf.bytes()).pixels, QRect(QPoint(10, 10), QPoint(29, 19)),
                 Qt::black);
}

TEST(EmfDrawing, HatchedBrushOnTransparentBackgroundLeavesGaps) {
    EmfWriter emf;
    emf.add(emrSelectObject, {nullPen});
    // Mode 1 is transparent. In opaque mode the gaps between the lines would be filled with the
    // background colour.
    emf.add(emrSetBkMode, {1});
    emf.add(emrCreateBrushIndirect, {1, 2, blue, 4}); // HS_CROSS
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {0, 0, 64, 64});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    const QRect area(0, 0, 64, 64);
    // The limits are loose, as the exact pattern is not the point. One-pixel lines every 8 pixels
    // would paint 15 of the 64 pixels in a tile, 960 in all, and leave 3136 blank.
    EXPECT_GT(countPixels(pixels, area, bluish), 200);
    EXPECT_GT(64 * 64 - countPixels(pixels, area, painted), 2000);
}

TEST(EmfDrawing, DeletedObjectsCannotBeSelectedAgain) {
    EmfWriter emf = emfWithBrush(red);
    // The red brush is put aside before it is deleted. Selecting its index afterwards must change
    // nothing, so the rectangle is still black; red would mean that the object survived.
    emf.add(emrSelectObject, {int32_t(0x80000004)});
    emf.add(40, {1}); // EMR_DELETEOBJECT
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {10, 10, 30, 20});
    expectFilled(readMetafile(emf.bytes()).pixels, QRect(QPoint(10, 10), QPoint(29, 19)),
                 Qt::black);
}

TEST(EmfDrawing, PathIsFilledWhenAsked) {
    EmfWriter emf = emfWithBrush(green);
    emf.add(emrBeginPath, {});
    emf.add(emrRectangle, {10, 10, 30, 20});
    emf.add(emrEndPath, {});
    const QImage before = readMetafile(emf.bytes()).pixels;
    EXPECT_EQ(countPixels(before, before.rect(), painted), 0); // a path alone paints nothing
    // The writer can go on after bytes(), so the second reading replays the same path with this
    // record added.
    emf.add(emrFillPath, {0, 0, 100, 100});
    expectFilled(readMetafile(emf.bytes()).pixels, QRect(QPoint(10, 10), QPoint(29, 19)),
                 Qt::green);
}

TEST(EmfDrawing, PolygonFillsAndPolylineOnlyStrokes) {
    EmfWriter emf = emfWithBrush(red);
    // Four fields of bounds, the number of points, then x and y of each in 32 bits.
    emf.add(emrPolygon, {0, 0, 0, 0, 4, 10, 10, 40, 10, 40, 40, 10, 40});
    QByteArray line;
    for (int v : {60, 50, 90, 50}) {
        // This record type packs its points into 16 bits a coordinate, which is why they go in the
        // tail and not among the 32-bit fields.
        appendU16(line, uint16_t(v));
    }
    // emfWithBrush selected the null pen, with which the line would leave no trace.
    emf.add(emrSelectObject, {int32_t(0x80000007)}); // BLACK_PEN
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, 2}, line);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(25, 25), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(75, 50), Qt::black));
    EXPECT_TRUE(isBlank(pixels, QPoint(75, 45)));
}

TEST(EmfDrawing, GradientFillShadesAcrossItsRectangle) {
    EmfWriter emf;
    // Two vertices, red at 0,0 and blue at 100,10, colours in 16 bits a channel
    // (red and green, then blue and alpha, in a field each), and one rectangle.
    emf.add(118, {0, 0, 0, 0, 2, 1, 0, 0, 0, 0xFFFF, 0, 100, 10, 0, 0xFFFF, 0, 1});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // Probed just inside the ends, where the mix is still nearly pure: two hundredths of the way
    // across, red is at about 250 of 255.
    EXPECT_TRUE(reddish(pixels.pixel(2, 5)));
    EXPECT_TRUE(bluish(pixels.pixel(97, 5)));
    EXPECT_TRUE(isBlank(pixels, QPoint(50, 12)));
}

TEST(EmfDrawing, FrameRgnPaintsOnlyTheInnerEdge) {
    EmfWriter emf;
    // The brush is created but not selected, because the frame record names it by index.
    emf.add(emrCreateBrushIndirect, {1, 0, green, 0});
    // bounds, region size, brush, stroke 3 x 3, then one rectangle 20..60
    emf.add(72, {0, 0, 0, 0, 48, 1, 3, 3, 32, 1, 1, 16, 20, 20, 60, 60, 20, 20, 60, 60});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(20, 40), Qt::green));
    // The strip is 3 pixels wide, measured inwards: 20 to 22 on the left and 57 to 59 on the
    // right.
    EXPECT_TRUE(isColor(pixels, QPoint(58, 40), Qt::green));
    EXPECT_TRUE(isBlank(pixels, QPoint(40, 40)));
    EXPECT_TRUE(isBlank(pixels, QPoint(19, 40)));
}

// ---- text

TEST(EmfText, SmallTextOutDrawsItsEightBitCharacters) {
    EmfWriter emf;
    // A negative height asks for the size of the characters without the spacing above them, here
    // 20 units, which are pixels in the default mapping.
    emf.addFont(1, -20, 700, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.add(emrSetTextColor, {blue});
    // reference 10,40; 4 characters; ETO_NO_RECT | ETO_SMALL_CHARS
    emf.addWithTail(108, {10, 40, 4, 0x300, 1, 0, 0}, QByteArray("HHHH"));
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // Only a minimum is checked, since the exact pixels depend on the font found and how it is
    // rendered.
    EXPECT_GT(countPixels(pixels, QRect(10, 40, 80, 25), bluish), 40);
}

TEST(EmfText, DrawsLettersInTheTextColourAtTheReferencePoint) {
    EmfWriter emf;
    emf.addFont(1, -20, 700, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.add(emrSetTextColor, {red});
    emf.addText(10, 40, QStringLiteral("HHHH"));
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // Aligned at the top by default: the letters hang below the reference point.
    EXPECT_GT(countPixels(pixels, QRect(10, 40, 80, 25), reddish), 40);
    // Rows 0 to 37 must be empty. Text aligned on its baseline would reach up into them.
    EXPECT_EQ(countPixels(pixels, QRect(0, 0, 100, 38), painted), 0);
}

TEST(EmfText, OpaqueBackgroundPaintsBehindTheLetters) {
    EmfWriter emf;
    emf.addFont(1, -20, 400, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    // Mode 2 is opaque. The text colour is left at its default, so green pixels can come only from
    // the background box.
    emf.add(emrSetBkMode, {2});
    emf.add(emrSetBkColor, {green});
    emf.addText(10, 40, QStringLiteral("ii"));
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_GT(countPixels(pixels, QRect(10, 40, 30, 20), greenish), 20);
}

TEST(WmfText, TextOutDrawsAnsiText) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    QByteArray font;
    // Height, width, escapement, orientation and weight, a word each. Eight single-byte fields
    // follow, then the face name with its terminating zero.
    for (int v : {-20, 0, 0, 0, 400}) {
        appendU16(font, uint16_t(v));
    }
    font.append(QByteArray(8, '\0'));
    font.append("Liberation Sans");
    font.append('\0');
    wmf.addWithTail(0x02FB, {}, font); // CreateFontIndirect
    wmf.add(0x012D, {0});
    // Low word of the colour first: blue has 0 there and 0xFF in the high word.
    wmf.add(0x0209, {blue & 0xFFFF, blue >> 16}); // SetTextColor
    // The length comes first, then the characters, then y = 0x1E = 30 and x = 0x0A = 10. Four
    // characters fill whole words, so no padding is needed. The explicit lengths keep the zero
    // bytes in the literals.
    wmf.addWithTail(0x0521, {4}, QByteArray("\xC9t\xE9!", 4) + QByteArray("\x1E\x00\x0A\x00", 4));
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    EXPECT_GT(countPixels(pixels, QRect(10, 30, 80, 25), bluish), 30);
}

// ---- bitmaps

TEST(EmfBitmap, StretchDiBitsStretchesEachPixel) {
    EmfWriter emf;
    // Colours run from the top left, row by row. Each source pixel covers 10 x 10 pixels of the
    // destination.
    emf.addStretchDib(QRect(10, 10, 20, 20), 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // The crop ends where the red quarter ends, so its green and blue neighbours fall off the
    // image and count as blank instead of failing the outside probes.
    expectFilled(pixels.copy(0, 0, 20, 20), QRect(10, 10, 10, 10), Qt::red);
    EXPECT_TRUE(isColor(pixels, QPoint(25, 15), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(15, 25), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(25, 25), Qt::white));
    EXPECT_TRUE(isBlank(pixels, QPoint(30, 30)));
}

TEST(EmfBitmap, StretchBltPlacesTheBitmapOnItsDestination) {
    EmfWriter emf;
    const QByteArray info = dibInfo24(2, 2);
    const QByteArray bits = dibBits24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // Offsets count from the start of the record: 8 bytes of type and size plus 25 fields of 4
    // bytes make 108. Adding or dropping a field below means changing this too.
    const int fixed = 108;
    // The source transform must be the identity, stored as float bits; a plain 1 would be read as
    // a number close to zero.
    const int32_t one = floatBits(1);
    emf.addWithTail(77,
                    {0,
                     0,
                     0,
                     0,
                     10,
                     40,
                     40,
                     20,
                     0x00CC0020,
                     0,
                     0,
                     one,
                     0,
                     0,
                     one,
                     0,
                     0,
                     0,
                     0,
                     fixed,
                     int32_t(info.size()),
                     fixed + int32_t(info.size()),
                     int32_t(bits.size()),
                     2,
                     2},
                    info + bits);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(15, 45), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(45, 45), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(15, 55), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(45, 55), Qt::white));
    EXPECT_TRUE(isBlank(pixels, QPoint(15, 35)));
    // The destination spans x 10 to 49 and y 40 to 59, so this point lies just to its right and
    // the one before just above it.
    EXPECT_TRUE(isBlank(pixels, QPoint(55, 45)));
}

TEST(WmfBitmap, DibStretchBltStretchesEachPixel) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    // The bits follow the header directly, because the WMF record has no offsets to say where they
    // are.
    const QByteArray dib =
        dibInfo24(2, 2) + dibBits24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // rop SRCCOPY, source 2 x 2 at 0,0, destination 20 x 20 at 10,10
    wmf.addWithTail(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 10, 10}, dib);
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(15, 15), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(25, 15), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(15, 25), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(25, 25), Qt::white));
}

// ---- damaged files

QByteArray richEmf() {
    // Mixes state, clipping, shapes, text and a bitmap, so that cuts and random changes reach many
    // kinds of record.
    EmfWriter emf = emfWithBrush(red);
    // Window and viewport have the same extents, so the mapping code runs but coordinates are
    // still pixels.
    emf.add(emrSetMapMode, {8});
    emf.add(emrSetWindowExtEx, {100, 100});
    emf.add(emrSetViewportExtEx, {100, 100});
    emf.add(emrSaveDc, {});
    emf.add(emrIntersectClipRect, {5, 5, 95, 95});
    // Kept ahead of the longer font, text and bitmap records: a test below cuts the end off and
    // expects this rectangle to be there.
    emf.add(emrRectangle, {10, 10, 30, 20});
    emf.add(emrPolygon, {0, 0, 0, 0, 3, 10, 10, 40, 10, 40, 40});
    emf.addFont(2, -12, 400, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {2});
    emf.addText(10, 50, QStringLiteral("abc"));
    emf.addStretchDib(QRect(60, 60, 20, 20), 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    emf.add(emrRestoreDc, {-1});
    return emf.bytes();
}

QByteArray richWmf() {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0});
    wmf.add(0x012D, {0});
    wmf.add(0x020C, {100, 100});
    wmf.add(0x041B, {20, 30, 10, 10});
    wmf.add(0x0324, {3, 10, 10, 40, 10, 40, 40});
    wmf.add(0x0418, {90, 90, 50, 50});
    // Two characters, then y = 0x32 = 50 and x = 10, each a word with the low byte first.
    wmf.addWithTail(0x0521, {2}, QByteArray("ab\x32\x00\x0A\x00", 6));
    wmf.addWithTail(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 60, 60},
                    dibInfo24(2, 2) + dibBits24(2, 2, {1, 2, 3, 4}));
    return wmf.bytes();
}

// A damaged file either is not a metafile or draws what it can; nothing else.
void expectReadOrRejected(const QByteArray& bytes) {
    // Only PictureError is caught, so any other exception fails the calling test.
    try {
        const DecodedPicture picture = readMetafile(bytes);
        // The limit must hold even when the damage has changed the size in the header.
        EXPECT_LE(picture.pixels.width(), 2000);
        EXPECT_LE(picture.pixels.height(), 2000);
    } catch (const PictureError& error) {
        EXPECT_STREQ(error.what(), "MetaFichier incorrect");
    }
}

TEST(MetafileDamage, EveryTruncationIsReadOrRejected) {
    for (const QByteArray& whole : {richEmf(), richWmf()}) {
        // Starts with an empty file and stops one byte short of the whole, so every input really
        // is cut.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            // Adds the length to a failure's message, without which the failing cut could not be
            // told from the others.
            SCOPED_TRACE(length);
            expectReadOrRejected(whole.left(length));
        }
    }
}

TEST(MetafileDamage, TruncatedRecordsStillDrawTheRecordsBefore) {
    const QByteArray whole = richEmf();
    // Cut inside the last records: the first rectangle is already drawn.
    const DecodedPicture picture = readMetafile(whole.left(whole.size() - 100));
    EXPECT_TRUE(isColor(picture.pixels, QPoint(20, 15), Qt::red));
}

TEST(MetafileDamage, RandomlyCorruptedCopiesAreReadOrRejected) {
    // The seed is fixed and the standard defines this generator's output, so the same damage is
    // done at every run and a failure can be repeated.
    std::mt19937 random(20261220);
    for (const QByteArray& whole : {richEmf(), richWmf()}) {
        for (int round = 0; round < 400; ++round) {
            QByteArray copy = whole;
            // One to eight writes. Two may hit the same byte, or write the value already there, so
            // a copy can differ in fewer places.
            const int changes = 1 + int(random() % 8);
            for (int i = 0; i < changes; ++i) {
                copy[qsizetype(random() % uint32_t(copy.size()))] = char(random() & 0xFF);
            }
            expectReadOrRejected(copy);
        }
    }
}

struct LyingRecord {
    const char* name;
    uint32_t type;
    std::vector<int32_t> fields;
};

class EmfLyingRecord : public ::testing::TestWithParam<LyingRecord> {};

// The false record comes after the red brush is selected and before the rectangle, so it must
// neither stop the playback nor disturb the brush or the clip.
TEST_P(EmfLyingRecord, IsSkippedAndTheRestDrawn) {
    EmfWriter emf = emfWithBrush(red);
    QByteArray tail;
    for (int32_t f : GetParam().fields) {
        appendU32(tail, uint32_t(f));
    }
    emf.addWithTail(GetParam().type, {}, tail);
    emf.add(emrRectangle, {10, 10, 30, 20});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(20, 15), Qt::red));
}

// The numbers sit near the limits of 32-bit arithmetic. A region of 0x7FFFFFF rectangles of 16
// bytes takes 2,147,483,632 bytes, which still fits an int32, but adding its 32-byte header does
// not. The bitmap's header offset 0x7FFFFFF0 plus its size of 40 overflows the same way. The font
// height 0x80000000 is the smallest int32 and has no positive counterpart.
INSTANTIATE_TEST_SUITE_P(
    Records, EmfLyingRecord,
    ::testing::Values(
        LyingRecord{"PolygonCountBeyondTheRecord", emrPolygon, {0, 0, 0, 0, 0x7FFFFFFF, 1, 2}},
        LyingRecord{"PolyPolygonCounts", 8, {0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1, 2, 3}},
        LyingRecord{"ObjectIndexFarAway", emrCreateBrushIndirect, {0x7FFFFFFF, 0, green, 0}},
        LyingRecord{"SelectUnknownObject", emrSelectObject, {123456}},
        LyingRecord{"RestoreBeyondTheSaves", emrRestoreDc, {-1000000}},
        LyingRecord{"ClipRegionCountTooLarge", emrExtSelectClipRgn, {48, 1, 32, 1, 0x7FFFFFF, 16}},
        LyingRecord{"DibOffsetsOutside",
                    81,
                    {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0x7FFFFFF0, 40, 80, 16, 0, 0x00CC0020, 20, 20}},
        LyingRecord{"HugeFontAndText", 82, {1, int32_t(0x80000000), 0, 0, 0, 400, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileDamage, ZeroSizedRecordEndsThePlayback) {
    QByteArray bytes = EmfWriter().bytes();
    QByteArray stuck;
    appendU32(stuck, emrRectangle);
    appendU32(stuck, 0);
    // Byte 88 is where the header record ends, so the stuck record is the first one played. A
    // reader that simply added its size of 0 would stay on it for ever.
    bytes.insert(88, stuck);
    expectReadOrRejected(bytes);
}

TEST(MetafileDamage, ManySmallRecordsOnAHugePictureStayBounded) {
    // A full-area fill again and again, the most a few kilobytes can ask for.
    EmfWriter emf(QRect(0, 0, 1'000'000, 1'000'000));
    emf.add(emrSelectObject, {nullPen});
    // The frame is 10,000 mm wide, or 100,000 pixels, so each of these rectangles covers the whole
    // picture. No time limit is asserted; the check is that the reading ends with a picture of
    // limited size.
    for (int i = 0; i < 400; ++i) {
        emf.add(emrRectangle, {0, 0, 100'000, 100'000});
    }
    const DecodedPicture picture = readMetafile(emf.bytes());
    EXPECT_EQ(picture.pixels.size(), QSize(2000, 2000));
    // No brush was selected, so the fill is the default white, and the last pixel shows that it
    // reached the far corner.
    EXPECT_TRUE(isColor(picture.pixels, QPoint(1999, 1999), Qt::white));
}
