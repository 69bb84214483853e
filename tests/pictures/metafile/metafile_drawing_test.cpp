/*
 * Builds small EMF and WMF files record by record, plays each through readMetafile and checks the
 * colour of chosen pixels or areas of the result. The parameterized tests share one pattern: a
 * case supplies setup records, points or colours, the test body adds the drawing record, and the
 * case's expected points are then probed. Records take effect in the order they are added, so
 * state such as map mode, clip, pen, brush or font has to be written before the shape that depends
 * on it. The tests cover placement, clipping, shapes, text and bitmaps, and those that depend on
 * real letter shapes are skipped where the font is absent.
 */
#include "metafilechecks.h"
#include "wmfwriter.h"

#include "pictures/metafile/metafile.h"

#include <QFontDatabase>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <tuple>

using pictures::DecodedPicture;
using pictures::PictureError;
using pictures::readMetafile;

// ---- where a filled rectangle lands

struct MappingCase {
    const char* name;
    // Record types with their fields, written in this order before the rectangle.
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> setup;
    QRect logical; // left, top, right, bottom as the record gives them
};

class EmfMapping : public ::testing::TestWithParam<MappingCase> {};

// Each case chooses logical coordinates that its own setup should turn into the same device
// pixels, so one expectation serves them all and a wrong scale, origin or sign shows as a shifted
// rectangle.
TEST_P(EmfMapping, PutsTheRectangleOnItsPixels) {
    EmfWriter emf = emfWithBrush(red);
    for (const auto& [type, fields] : GetParam().setup) {
        QByteArray tail;
        for (int32_t f : fields) {
            appendU32(tail, uint32_t(f));
        }
        emf.addWithTail(type, {}, tail);
    }
    // A QRect built from two points returns those very points from right() and bottom(), so 30 and
    // 20 reach the record unchanged. The record's right and bottom edges are exclusive, hence the
    // last filled pixel at 29, 19.
    const QRect& r = GetParam().logical;
    emf.add(emrRectangle, {r.left(), r.top(), r.right(), r.bottom()});
    const DecodedPicture picture = readMetafile(emf.bytes());
    // Every case maps its rectangle onto the pixels [10, 30) x [10, 20).
    expectFilled(picture.pixels, QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
}

// Device = (logical - window origin) * viewport extent / window extent + viewport origin.
// AnisotropicHalves: 20 * 100 / 200 = 10 and 60 becomes 30. AnisotropicFlipsY: -10 * 100 / -100 =
// 10. IsotropicKeepsTheSmallerScale: the scales are 0.5 across and 1 down, and 0.5 is used for
// both, so 40 becomes 20. The metric modes have y pointing up and need ten pixels to a millimetre:
// 10 tenths or 100 hundredths are 1 mm, so pixel 10. WorldTransformMoves: 0 + 10 = 10 across and 5
// + 5 = 10 down.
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
    // With no pen selected the default one would draw a black outline around the green.
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, green, 0});
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {50, 50, 60, 60});
    const DecodedPicture picture = readMetafile(emf.bytes());
    // The frame is 500 hundredths of a millimetre wide and high, which is 5 mm and, at ten pixels
    // each, 50 pixels. Its origin lies as far in, so the rectangle at 50..60 moves to 0..10.
    ASSERT_EQ(picture.size, QSize(50, 50));
    expectFilled(picture.pixels, QRect(0, 0, 10, 10), Qt::green);
}

// WMF parameters are 16-bit words, stored last argument first, so setup pairs such as an origin or
// extent hold y before x.
struct WmfMappingCase {
    const char* name;
    std::vector<std::pair<uint16_t, std::vector<int>>> setup;
    QRect logical;
};

class WmfMapping : public ::testing::TestWithParam<WmfMappingCase> {};

TEST_P(WmfMapping, PutsTheRectangleOnItsPixels) {
    // Bounds of 100 units at 96 units to the inch give a picture of 100 x 100 pixels, one pixel to
    // a unit.
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    wmf.add(0x02FA, {5, 0, 0, 0, 0});         // CreatePenIndirect: null pen
    wmf.add(0x012D, {0});                     // SelectObject
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0}); // CreateBrushIndirect: solid red
    wmf.add(0x012D, {1});
    // Narrowing to 16 bits keeps negative values as two's complement: the origin -10 is written as
    // 0xFFF6.
    for (const auto& [function, words] : GetParam().setup) {
        QByteArray tail;
        for (int w : words) {
            appendU16(tail, uint16_t(w));
        }
        wmf.addWithTail(function, {}, tail);
    }
    const QRect& r = GetParam().logical;
    wmf.add(0x041B, {r.bottom(), r.right(), r.top(), r.left()}); // Rectangle
    const DecodedPicture picture = readMetafile(wmf.bytes());
    ASSERT_EQ(picture.size, QSize(100, 100));
    expectFilled(picture.pixels, QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
}

// With no window record the bounds of the file's header act as the window. An extent of 200 over
// the same 100 pixels halves everything: 20 becomes 10 and 60 becomes 30. An origin of -10 adds
// ten: 0 - (-10) = 10. The last case sets viewport origin, viewport extent and map mode, and the
// rectangle must stay where it was without them.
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

// WMF create records carry no index, so the reader has to number objects just as the writer
// assumed. If the green brush went to the end of the table instead, index 1 would be empty and the
// fill would not be green.
TEST(WmfObjects, ANewObjectTakesTheLowestFreeIndex) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    wmf.add(0x02FA, {5, 0, 0, 0, 0});                     // null pen: index 0
    wmf.add(0x012D, {0});                                 // select it
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0});             // red brush: index 1
    // A colour is 0x00BBGGRR split into two words, low word first. Blue therefore sits in the
    // second word, while the red brush above needs only the first.
    wmf.add(0x02FC, {0, 0, blue >> 16, 0});               // blue brush: index 2
    wmf.add(0x01F0, {1});                                 // delete the red one
    wmf.add(0x02FC, {0, green & 0xFFFF, green >> 16, 0}); // green brush: index 1 again
    wmf.add(0x012D, {1});
    wmf.add(0x041B, {20, 30, 10, 10});
    expectFilled(readMetafile(wmf.bytes()).pixels, QRect(QPoint(10, 10), QPoint(29, 19)),
                 Qt::green);
}

// ---- clipping

struct ClipCase {
    const char* name;
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> setup;
    // Points on both sides of an edge: for a clip of 20..40, pixels 20 and 39 are in and 19 and 40
    // are out, because right and bottom are exclusive.
    std::vector<QPoint> filled;
    std::vector<QPoint> blank;
};

class EmfClipping : public ::testing::TestWithParam<ClipCase> {};

// The final rectangle covers the whole picture, so what stays blank was held back by the clip
// alone.
TEST_P(EmfClipping, LimitsWhatIsPainted) {
    EmfWriter emf = emfWithBrush(blue);
    for (const auto& [type, fields] : GetParam().setup) {
        QByteArray tail;
        for (int32_t f : fields) {
            appendU32(tail, uint32_t(f));
        }
        emf.addWithTail(type, {}, tail);
    }
    emf.add(emrRectangle, {0, 0, 100, 100});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    for (QPoint p : GetParam().filled) {
        EXPECT_TRUE(isColor(pixels, p, Qt::blue)) << p.x() << "," << p.y();
    }
    for (QPoint p : GetParam().blank) {
        EXPECT_TRUE(isBlank(pixels, p)) << p.x() << "," << p.y();
    }
}

// IntersectTwice leaves the overlap 30..40: 25 lies only in the first rectangle and 45 only in the
// second, so both stay blank. RestoreDc with -1 goes back to the latest save. In
// NullRegionCopyResets a region of 0 bytes with mode 5, RGN_COPY, removes the clip. RegionCopy
// gives 48 bytes of region data: a 32-byte header, including the bounds, and one rectangle of 16.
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
    // No pen is selected, so the edge comes from the pen a fresh device context starts with, a
    // black one.
    EmfWriter emf;
    // The high bit marks a stock object, which can be selected without a create record.
    emf.add(emrSelectObject, {int32_t(0x80000005)}); // NULL_BRUSH
    emf.add(emrRectangle, {10, 10, 50, 50});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // Column 10 is the rectangle's left edge and row 30 is midway down it, so only the outline can
    // colour this pixel.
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
    // Mode 1 is TRANSPARENT. With an opaque background the gaps between the hatch lines would be
    // painted too, and the last check would fail.
    emf.add(emrSetBkMode, {1});
    emf.add(emrCreateBrushIndirect, {1, 2, blue, 4}); // HS_CROSS
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {0, 0, 64, 64});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    const QRect area(0, 0, 64, 64);
    // Loose bounds on the 64 * 64 = 4096 pixels: more than 200 must be blue and more than 2000
    // untouched, so neither an empty nor a solid fill passes and the exact line spacing does not
    // matter.
    EXPECT_GT(countPixels(pixels, area, bluish), 200);
    EXPECT_GT(64 * 64 - countPixels(pixels, area, painted), 2000);
}

TEST(EmfDrawing, DeletedObjectsCannotBeSelectedAgain) {
    EmfWriter emf = emfWithBrush(red);
    // Black is selected first, so the red brush is no longer in use when it is deleted. The later
    // selection of index 1 then finds nothing and black must stay current.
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
    // The writer's bytes are taken here and again after one more record, so both pictures come
    // from the same path and differ only by the fill.
    const QImage before = readMetafile(emf.bytes()).pixels;
    EXPECT_EQ(countPixels(before, before.rect(), painted), 0); // a path alone paints nothing
    emf.add(emrFillPath, {0, 0, 100, 100});
    expectFilled(readMetafile(emf.bytes()).pixels, QRect(QPoint(10, 10), QPoint(29, 19)),
                 Qt::green);
}

TEST(EmfDrawing, PolygonFillsAndPolylineOnlyStrokes) {
    EmfWriter emf = emfWithBrush(red);
    // Four bounds, which may be zero, then the point count and the points of a square whose middle
    // is 25, 25.
    emf.add(emrPolygon, {0, 0, 0, 0, 4, 10, 10, 40, 10, 40, 40, 10, 40});
    // In the 16-bit record a point takes two words: here 60,50 and 90,50, two points as the count
    // field says.
    QByteArray line;
    for (int v : {60, 50, 90, 50}) {
        appendU16(line, uint16_t(v));
    }
    // The line needs a visible pen, selected only now so that it does not affect the polygon
    // already drawn.
    emf.add(emrSelectObject, {int32_t(0x80000007)}); // BLACK_PEN
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, 2}, line);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(25, 25), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(75, 50), Qt::black));
    EXPECT_TRUE(isBlank(pixels, QPoint(75, 45)));
}

TEST(EmfDrawing, AWidePolylineOfManySegmentsIsDrawnAsOneOutline) {
    // Drawn in pieces, which must leave no notch at the corners between them:
    // mitred corners and flat ends show any.
    QPolygon zigzag;
    // 61 points make 60 segments, each 30 across and 200 down or up, from x = 50 to x = 1850.
    for (int i = 0; i <= 60; ++i) {
        zigzag << QPoint(50 + i * 30, i % 2 ? 300 : 100);
    }
    // The frame is in hundredths of a millimetre: 20000 x 4000 is 200 x 40 mm, or 2000 x 400
    // pixels at ten to the millimetre. The points are therefore device pixels and can be compared
    // one to one with Qt's own drawing.
    EmfWriter emf(QRect(0, 0, 20000, 4000), QRect(0, 0, 2000, 400));
    // The four leading zeros are the offsets and sizes of a pattern bitmap, of which there is
    // none. The style 0x12200 is 0x10000 geometric, 0x2000 mitre join and 0x200 flat cap. After
    // width and brush come zero dash entries.
    QByteArray pen;
    // PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 30 wide, solid green
    for (uint32_t v : {0u, 0u, 0u, 0u, 0x12200u, 30u, 0u, uint32_t(green), 0u, 0u}) {
        appendU32(pen, v);
    }
    emf.addWithTail(95, {2}, pen);
    emf.add(emrSelectObject, {2});
    QByteArray points;
    for (QPoint p : zigzag) {
        appendU16(points, uint16_t(p.x()));
        appendU16(points, uint16_t(p.y()));
    }
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, int32_t(zigzag.size())}, points);
    const QImage drawn = readMetafile(emf.bytes()).pixels;

    // The reference is the same polyline drawn by Qt in a single call, on an image of the same
    // size so that one pair of coordinates is valid in both.
    QImage whole(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    QPen qtPen(Qt::green, 30, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(qtPen);
    painter.drawPolyline(zigzag);
    // Painting has to be finished before the pixels are read back.
    painter.end();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            // Compares only whether a pixel is painted, not its colour, and adds 1 where the two
            // images disagree.
            differing += painted(drawn.pixel(x, y)) != painted(whole.pixel(x, y));
        }
    }
    EXPECT_LE(differing, 20);
    // Checks the colour, which the comparison above ignores. 60 segments * 200 rows * 30 pixels is
    // 360000, and half of it, 180000, leaves room for the overlap of neighbouring segments near
    // the corners.
    EXPECT_GT(countPixels(drawn, drawn.rect(), greenish), 60 * 200 * 30 / 2);
}

struct ArcCase {
    const char* name;
    uint32_t type;
    std::vector<QPoint> filled;
    std::vector<QPoint> blank;
    bool clockwise = false; // as SetArcDirection asks
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes when a test fails.
void PrintTo(const ArcCase& c, std::ostream* out) {
    *out << c.name;
}

class EmfArcs : public ::testing::TestWithParam<ArcCase> {};

// The ellipse in 10..90 from its 3 o'clock point to its 12 o'clock point,
// counter-clockwise: the top right quarter; clockwise: the other three.
TEST_P(EmfArcs, CoverTheirPartOfTheEllipse) {
    EmfWriter emf = emfWithBrush(red);
    // Direction 1 is counter-clockwise and 2 is clockwise.
    emf.add(emrSetArcDirection, {GetParam().clockwise ? 2 : 1});
    // The ellipse's box, then the start point 90, 50 and the end point 50, 10. Its centre is 50,
    // 50 and its radius 40.
    emf.add(GetParam().type, {10, 10, 90, 90, 90, 50, 50, 10});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    for (QPoint p : GetParam().filled) {
        EXPECT_TRUE(isColor(pixels, p, Qt::red)) << p.x() << "," << p.y();
    }
    for (QPoint p : GetParam().blank) {
        EXPECT_TRUE(isBlank(pixels, p)) << p.x() << "," << p.y();
    }
}

// The chord runs along x - y = 40. Point 60, 40 gives 20 and lies on the centre's side, so it
// belongs to the pie but not to the chord; 80, 30 gives 50 and belongs to the chord. Going
// clockwise swaps the two sides. An open arc encloses nothing, so its case lists only blank
// points.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EmfArcs,
    ::testing::Values(
        ArcCase{"Pie", 47, {{70, 30}, {60, 40}, {80, 45}}, {{30, 70}, {30, 30}, {70, 70}}},
        ArcCase{"Chord", 46, {{80, 30}, {70, 20}}, {{60, 40}, {30, 70}, {30, 30}}},
        ArcCase{"Arc", 45, {}, {{70, 30}, {80, 30}, {30, 70}}},
        ArcCase{"PieClockwise",
                47,
                {{30, 70}, {30, 30}, {70, 70}},
                {{70, 30}, {60, 40}, {80, 45}},
                true},
        ArcCase{"ChordClockwise", 46, {{30, 70}, {30, 30}, {60, 40}}, {{80, 30}, {70, 20}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfDrawing, SaveDcKeepsTheBrushForRestoreDc) {
    EmfWriter emf = emfWithBrush(red);
    // The save has to precede the black brush: the restore then drops that selection and the
    // rectangle must be red again.
    emf.add(emrSaveDc, {});
    emf.add(emrSelectObject, {int32_t(0x80000004)}); // BLACK_BRUSH
    emf.add(emrRestoreDc, {-1});
    emf.add(emrRectangle, {10, 10, 30, 20});
    expectFilled(readMetafile(emf.bytes()).pixels, QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
}

TEST(EmfDrawing, GradientFillShadesAcrossItsRectangle) {
    EmfWriter emf;
    // Two vertices, red at 0,0 and blue at 100,10, colours in 16 bits a channel
    // (red and green, then blue and alpha, in a field each), and one rectangle.
    emf.add(118, {0, 0, 0, 0, 2, 1, 0, 0, 0, 0xFFFF, 0, 100, 10, 0, 0xFFFF, 0, 1});
    // The zero after the two counts selects horizontal shading, so colour changes with x alone.
    // The probes lie near the ends, at 2 and 97, and the blank one two rows below the bottom edge
    // at 10.
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(reddish(pixels.pixel(2, 5)));
    EXPECT_TRUE(bluish(pixels.pixel(97, 5)));
    EXPECT_TRUE(isBlank(pixels, QPoint(50, 12)));
}

struct TriangleCase {
    const char* name;
    // One colour for each vertex, in the order of the positions the test body uses.
    std::array<uint32_t, 3> corners; // 0xRRGGBB
    QColor filled;
};

void PrintTo(const TriangleCase& c, std::ostream* out) {
    *out << c.name;
}

class EmfGradientTriangle : public ::testing::TestWithParam<TriangleCase> {};

// A triangle of GradientFill is filled with the mean of its corners' colours.
TEST_P(EmfGradientTriangle, IsFilledWithTheMeanOfItsCorners) {
    QByteArray vertices;
    const QPoint at[3] = {{10, 10}, {90, 10}, {50, 90}};
    for (int i = 0; i < 3; ++i) {
        const uint32_t rgb = GetParam().corners[size_t(i)];
        appendU32(vertices, uint32_t(at[i].x()));
        appendU32(vertices, uint32_t(at[i].y()));
        // A channel has 16 bits with its value in the high byte, so 0xFF is written as 0xFF00. The
        // order is red, green, blue, alpha.
        for (uint32_t channel : {rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 0u}) {
            appendU16(vertices, uint16_t(channel << 8));
        }
    }
    // The triangle itself is three vertex indices, which have to follow the whole vertex table.
    for (uint32_t corner : {0u, 1u, 2u}) {
        appendU32(vertices, corner);
    }
    EmfWriter emf;
    // Three vertices, one triangle, and mode 2, which selects triangles rather than rectangles.
    emf.addWithTail(emrGradientFill, {0, 0, 0, 0, 3, 1, 2}, vertices);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // The centroid: x = (10 + 90 + 50) / 3 = 50 and y = (10 + 10 + 90) / 3, about 37.
    EXPECT_EQ(pixels.pixelColor(50, 37), GetParam().filled)
        << qPrintable(pixels.pixelColor(50, 37).name());
    // Inside the triangle's bounding box but outside the triangle, whose left edge is at x = 35 in
    // row 60. A fill of the whole box would be caught here.
    EXPECT_TRUE(isBlank(pixels, QPoint(15, 60)));
}

// The mean is taken for each channel: 255 / 3 = 85 where one corner of three has it, and 510 / 3 =
// 170 where two have it.
INSTANTIATE_TEST_SUITE_P(
    Colours, EmfGradientTriangle,
    ::testing::Values(
        TriangleCase{"OneColour", {0xFF0000, 0xFF0000, 0xFF0000}, QColor(255, 0, 0)},
        TriangleCase{"RedGreenBlue", {0xFF0000, 0x00FF00, 0x0000FF}, QColor(85, 85, 85)},
        TriangleCase{"TwoWhiteOneBlack", {0xFFFFFF, 0x000000, 0xFFFFFF}, QColor(170, 170, 170)}),
    [](const auto& info) { return std::string(info.param.name); });

// PolyDraw and PolyDraw16: points with what to do at each, drawn with a
// five-pixel red pen.
constexpr uint8_t ptCloseFigure = 1, ptLineTo = 2, ptBezierTo = 4, ptMoveTo = 6;

struct PolyDrawCase {
    const char* name;
    std::vector<QPoint> points;
    // Parallel to points: kinds[i] says what to do at points[i]. The record's count is taken from
    // points alone, so both lists must have the same length.
    std::vector<uint8_t> kinds;
    std::vector<QPoint> drawn;
    std::vector<QPoint> blank;
};

void PrintTo(const PolyDrawCase& c, std::ostream* out) {
    *out << c.name;
}

// The flag chooses the record: true for PolyDraw16 with 16-bit coordinates, false for PolyDraw
// with 32-bit ones. Both must draw the same picture.
class EmfPolyDraw : public ::testing::TestWithParam<std::tuple<bool, PolyDrawCase>> {};

TEST_P(EmfPolyDraw, FollowsThePointKinds) {
    const auto& [small, c] = GetParam();
    QByteArray tail;
    for (QPoint p : c.points) {
        if (small) {
            appendU16(tail, uint16_t(p.x()));
            appendU16(tail, uint16_t(p.y()));
        } else {
            appendU32(tail, uint32_t(p.x()));
            appendU32(tail, uint32_t(p.y()));
        }
    }
    // The kinds follow as a block of single bytes after the last point; they are not interleaved
    // with the points.
    for (uint8_t kind : c.kinds) {
        tail.append(char(kind));
    }
    EmfWriter emf;
    // The fields are index, style, width as a point and colour. A width of five lets a probe on
    // the ideal line hit paint despite rounding.
    emf.add(emrCreatePen, {2, 0, 5, 0, red});
    emf.add(emrSelectObject, {2});
    emf.add(emrSelectObject, {int32_t(0x80000005)}); // NULL_BRUSH
    emf.addWithTail(small ? emrPolyDraw16 : emrPolyDraw, {0, 0, 0, 0, int32_t(c.points.size())},
                    tail);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    for (QPoint p : c.drawn) {
        EXPECT_TRUE(isColor(pixels, p, Qt::red)) << "drawn at " << p.x() << "," << p.y();
    }
    for (QPoint p : c.blank) {
        EXPECT_TRUE(isBlank(pixels, p)) << "blank at " << p.x() << "," << p.y();
    }
}

// Two record forms times four shapes make eight tests. In CloseFigureGoesBackToTheStart only the
// closing line passes 50, 50, and 60, 30 lies inside the unfilled triangle. The curve's middle is
// (10 + 3 * 10 + 3 * 90 + 90) / 8 = 50 across and (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30 down; 50,
// 10 would be painted if the control points were joined by straight lines.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EmfPolyDraw,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(PolyDrawCase{"LineTo",
                                       {{10, 50}, {90, 50}},
                                       {ptMoveTo, ptLineTo},
                                       {{20, 50}, {50, 50}, {80, 50}},
                                       {{50, 40}, {50, 60}}},
                          PolyDrawCase{"MoveToLeavesAGap",
                                       {{10, 50}, {40, 50}, {60, 50}, {90, 50}},
                                       {ptMoveTo, ptLineTo, ptMoveTo, ptLineTo},
                                       {{25, 50}, {75, 50}},
                                       {{50, 50}}},
                          PolyDrawCase{"CloseFigureGoesBackToTheStart",
                                       {{10, 10}, {90, 10}, {90, 90}},
                                       {ptMoveTo, ptLineTo, uint8_t(ptLineTo | ptCloseFigure)},
                                       {{50, 10}, {90, 50}, {50, 50}},
                                       {{20, 80}, {60, 30}}},
                          // The curve's middle, at t = 0.5, is at 50, 30.
                          PolyDrawCase{"BezierToCurves",
                                       {{10, 90}, {10, 10}, {90, 10}, {90, 90}},
                                       {ptMoveTo, ptBezierTo, ptBezierTo, ptBezierTo},
                                       {{50, 30}},
                                       {{50, 10}, {50, 60}, {20, 20}}})),
    [](const auto& info) {
        // The prefix keeps the names unique, as GoogleTest requires: SmallLineTo and WideLineTo.
        return std::string(std::get<0>(info.param) ? "Small" : "Wide") +
               std::get<1>(info.param).name;
    });

TEST(EmfDrawing, FrameRgnPaintsOnlyTheInnerEdge) {
    EmfWriter emf;
    // The brush is never selected, because the frame record names it by index.
    emf.add(emrCreateBrushIndirect, {1, 0, green, 0});
    // bounds, region size, brush, stroke 3 x 3, then one rectangle 20..60
    emf.add(72, {0, 0, 0, 0, 48, 1, 3, 3, 32, 1, 1, 16, 20, 20, 60, 60, 20, 20, 60, 60});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // A stroke of 3 inside 20..60 covers columns 20 to 22 and 57 to 59. So 20 and 58 are green,
    // while 19 just outside and 40 in the middle stay blank.
    EXPECT_TRUE(isColor(pixels, QPoint(20, 40), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(58, 40), Qt::green));
    EXPECT_TRUE(isBlank(pixels, QPoint(40, 40)));
    EXPECT_TRUE(isBlank(pixels, QPoint(19, 40)));
}

// ---- text

TEST(EmfText, SmallTextOutDrawsItsEightBitCharacters) {
    EmfWriter emf;
    // A negative height asks for the height of the characters rather than of the whole line cell.
    emf.addFont(1, -20, 700, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.add(emrSetTextColor, {blue});
    // reference 10,40; 4 characters; ETO_NO_RECT | ETO_SMALL_CHARS
    emf.addWithTail(108, {10, 40, 4, 0x300, 1, 0, 0}, QByteArray("HHHH"));
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // A low threshold, so the test does not depend on the exact shapes of the letters.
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
    // The area covers rows 0 to 37, which leaves two rows of slack above the reference point at
    // 40.
    EXPECT_EQ(countPixels(pixels, QRect(0, 0, 100, 38), painted), 0);
}

TEST(EmfText, OpaqueBackgroundPaintsBehindTheLetters) {
    EmfWriter emf;
    emf.addFont(1, -20, 400, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    // Mode 2 is OPAQUE. No text colour is set, so green can come only from the background behind
    // the letters.
    emf.add(emrSetBkMode, {2});
    emf.add(emrSetBkColor, {green});
    emf.addText(10, 40, QStringLiteral("ii"));
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_GT(countPixels(pixels, QRect(10, 40, 30, 20), greenish), 20);
}

namespace {

// A fully transparent pixel has the grey value 0 as well, so without the alpha test blank areas
// would count as dark.
bool dark(QRgb p) {
    return qAlpha(p) > 0 && qGray(p) < 128;
}

// The tests of letters' shapes and advances need the face they name: where Qt
// has no fonts at all (its offscreen platform on Windows), every letter is a box.
#define SKIP_WITHOUT_LETTER_FACE()                                                                 \
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))                              \
    GTEST_SKIP() << "Liberation Sans is not among this system's fonts"

// "ll" at 10, 30 in black, 20 pixels high, on a transparent background.
QImage twoLetters(const QList<int32_t>& advances) {
    // An empty list of advances leaves the spacing to the font; otherwise each value is the
    // distance from one letter's origin to the next.
    EmfWriter emf;
    emf.addFont(1, -20, 400, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.addText(10, 30, QStringLiteral("ll"), 0, advances);
    return readMetafile(emf.bytes()).pixels;
}

} // namespace

TEST(EmfText, WithoutSpacingArrayKeepsTheFontsAdvances) {
    // The skip returns from the function it stands in, so it has to be in the test body itself and
    // before anything is drawn.
    SKIP_WITHOUT_LETTER_FACE();
    const QImage pixels = twoLetters({});
    EXPECT_GT(countPixels(pixels, QRect(10, 30, 20, 25), dark), 10);
    // Two narrow letters at the font's own spacing end before column 30; wider spacing would put
    // ink to the right of it.
    EXPECT_EQ(countPixels(pixels, QRect(30, 0, 70, 100), dark), 0);
}

TEST(EmfText, SpacingArrayThatEndsTheRecordPlacesEachLetter) {
    SKIP_WITHOUT_LETTER_FACE();
    // The first letter stays at 10 and the second starts at 10 + 40 = 50. The gap checked below is
    // columns 25 to 44.
    const QImage pixels = twoLetters({40, 40});
    EXPECT_GT(countPixels(pixels, QRect(10, 30, 10, 25), dark), 5);
    EXPECT_EQ(countPixels(pixels, QRect(25, 0, 20, 100), dark), 0);
    EXPECT_GT(countPixels(pixels, QRect(48, 30, 12, 25), dark), 5);
}

namespace {

// A tall "l" through CreateFontIndirect, upright or italic: how far right its
// stem's left edge lies near its top, against near its bottom.
int slantOfLetter(bool italic) {
    // Returns the left edge near the top minus that near the bottom: about zero for an upright
    // stem, positive for one that leans right. Returns 0 after reporting a failure if too few rows
    // hold ink.
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    QByteArray font;
    // The font record begins with five words: height, width, escapement, orientation and weight.
    // Then come eight single bytes, of which italic is the first, and the face name with its
    // closing zero.
    for (int v : {-60, 0, 0, 0, 400}) {
        appendU16(font, uint16_t(v));
    }
    font.append(char(italic ? 1 : 0));
    font.append(QByteArray(7, '\0'));
    font.append("Liberation Sans");
    font.append('\0');
    wmf.addWithTail(0x02FB, {}, font);
    wmf.add(0x012D, {0});
    wmf.add(0x0102, {1}); // transparent background
    // One letter and a pad byte, since the string has to fill whole words, then y = 0x0A = 10 and
    // x = 0x1E = 30.
    wmf.addWithTail(0x0521, {1}, QByteArray("l\0\x0A\x00\x1E\x00", 6));
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    // Holds the first dark column of each row that has one, from top to bottom. Rows without ink
    // are left out, so the indices count rows of the letter and not of the picture.
    std::vector<int> leftEdges;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (dark(pixels.pixel(x, y))) {
                leftEdges.push_back(x);
                break;
            }
        }
    }
    // Also guards the indexing below, which needs at least four entries. ADD_FAILURE is used
    // because the ASSERT macros work only in functions that return void.
    if (leftEdges.size() < 20) {
        ADD_FAILURE() << "the letter has " << leftEdges.size() << " rows";
        return 0;
    }
    // Takes the fourth row from either end, away from the outermost rows, where the stem's edge
    // may be ragged.
    return leftEdges[3] - leftEdges[leftEdges.size() - 4];
}

} // namespace

// One pixel of play allows for rounding in the upright letter, while the italic one must lean by
// at least five over its height.
TEST(WmfText, ItalicFontsSlantTheLetters) {
    SKIP_WITHOUT_LETTER_FACE();
    EXPECT_LE(std::abs(slantOfLetter(false)), 1);
    EXPECT_GE(slantOfLetter(true), 5);
}

TEST(WmfText, TextOutDrawsAnsiText) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    QByteArray font;
    for (int v : {-20, 0, 0, 0, 400}) {
        appendU16(font, uint16_t(v));
    }
    // All eight single-byte settings are zero, italic among them.
    font.append(QByteArray(8, '\0'));
    font.append("Liberation Sans");
    font.append('\0');
    wmf.addWithTail(0x02FB, {}, font); // CreateFontIndirect
    wmf.add(0x012D, {0});
    wmf.add(0x0209, {blue & 0xFFFF, blue >> 16}); // SetTextColor
    // Four characters already fill two words, so no pad byte is needed. The position follows as y
    // = 0x1E = 30 and x = 0x0A = 10. The explicit lengths keep the bytes after a zero.
    wmf.addWithTail(0x0521, {4}, QByteArray("\xC9t\xE9!", 4) + QByteArray("\x1E\x00\x0A\x00", 4));
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    EXPECT_GT(countPixels(pixels, QRect(10, 30, 80, 25), bluish), 30);
}

// ---- bitmaps

TEST(EmfBitmap, StretchDiBitsStretchesEachPixel) {
    EmfWriter emf;
    // The colours run row by row from the top: red and green, then blue and white. Each source
    // pixel becomes a square of 20 / 2 = 10.
    emf.addStretchDib(QRect(10, 10, 20, 20), 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    // The copy cuts out the corner up to 20, 20, so that the other three colours do not disturb
    // the check of the red square.
    expectFilled(pixels.copy(0, 0, 20, 20), QRect(10, 10, 10, 10), Qt::red);
    EXPECT_TRUE(isColor(pixels, QPoint(25, 15), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(15, 25), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(25, 25), Qt::white));
    EXPECT_TRUE(isBlank(pixels, QPoint(30, 30)));
}

TEST(EmfBitmap, StretchBltPlacesTheBitmapOnItsDestination) {
    EmfWriter emf;
    // The destination is not square: each source pixel becomes 40 / 2 = 20 wide and 20 / 2 = 10
    // high. Red covers 10..30 by 40..50, so swapped axes would show at the probes.
    emf.addStretchBlt(QRect(10, 40, 40, 20), 0x00CC0020, 2, 2,
                      {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(15, 45), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(45, 45), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(15, 55), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(45, 55), Qt::white));
    EXPECT_TRUE(isBlank(pixels, QPoint(15, 35)));
    EXPECT_TRUE(isBlank(pixels, QPoint(55, 45)));
}

TEST(WmfBitmap, BitBltDrawsAMonochromeDeviceBitmap) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    // rop SRCCOPY, source 0,0, 8 x 1 at 10,10; Bitmap16 of one row, 1 bit a pixel
    wmf.addWithTail(0x0922, {0x0020, 0x00CC, 0, 0, 1, 8, 10, 10, 0, 8, 1, 2, 0x0101},
                    QByteArray("\xF0\x00", 2));
    // The row byte 0xF0 is 1111 0000, read from its highest bit: four set bits give white at
    // columns 10 to 13, four clear ones give black at 14 to 17. The second byte only fills the row
    // to a whole word, so column 18 stays blank.
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(10, 10), Qt::white));
    EXPECT_TRUE(isColor(pixels, QPoint(13, 10), Qt::white));
    EXPECT_TRUE(isColor(pixels, QPoint(14, 10), Qt::black));
    EXPECT_TRUE(isColor(pixels, QPoint(17, 10), Qt::black));
    EXPECT_TRUE(isBlank(pixels, QPoint(18, 10)));
}

TEST(WmfBitmap, DibStretchBltStretchesEachPixel) {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    // Header and bits form one block without offsets, unlike in the EMF records; the reader finds
    // the bits directly behind the header.
    const QByteArray dib =
        dibInfo24(2, 2) + dibBits24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // rop SRCCOPY, source 2 x 2 at 0,0, destination 20 x 20 at 10,10
    wmf.addWithTail(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 10, 10}, dib);
    // Each source pixel covers 20 / 2 = 10 pixels in both directions, so the probes at 15 and 25
    // lie in the middle of the four squares.
    const QImage pixels = readMetafile(wmf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(15, 15), Qt::red));
    EXPECT_TRUE(isColor(pixels, QPoint(25, 15), Qt::green));
    EXPECT_TRUE(isColor(pixels, QPoint(15, 25), Qt::blue));
    EXPECT_TRUE(isColor(pixels, QPoint(25, 25), Qt::white));
}
