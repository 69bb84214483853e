// The work a metafile may ask of the drawing: records that are cheap to write
// but dear to draw end the playback once their real cost is spent.
#include "metafilechecks.h"
#include "wmfwriter.h"

#include "graphics/metafile/metafile.h"

#include <gtest/gtest.h>

#include <functional>

using graphics::previewMetafile;
using graphics::readMetafile;

namespace {

constexpr uint32_t emrEllipse = 42;
constexpr uint32_t emrRoundRect = 44;
constexpr uint32_t emrArc = 45;
constexpr uint32_t emrSetRop2 = 20;
constexpr int r2CopyPen = 13;
constexpr int r2XorPen = 7;
constexpr int hatchDiagonal = 2;
constexpr int brushHatched = 2;
constexpr int32_t etoOpaque = 2;
constexpr uint32_t psdpxax = 0x00B8074A; // source, pattern and destination together
// Where each file draws its last record, a red square none of the others touches.
const QRect marker(1900, 1900, 80, 80);

struct HostileCase {
    const char* name;
    std::function<void(EmfWriter&)> setUp;
    std::function<void(EmfWriter&)> record;
    int fewRecords;  // as a real picture would hold them: all drawn
    int manyRecords; // as many as fit in 64 KB or so: the work runs out first
};

void widePen(EmfWriter& emf) {
    emf.add(emrCreatePen, {2, 0, 400, 0, green});
    emf.add(emrSelectObject, {2});
}

void fullArea(EmfWriter& emf) {
    emf.add(emrRectangle, {0, 0, 2000, 2000});
}

// A zigzag of long thin lines across the whole area.
void zigzag(EmfWriter& emf) {
    QByteArray points;
    constexpr int count = 2000;
    for (int i = 0; i < count; ++i) {
        appendU16(points, uint16_t(100 + i % 2 * 1800));
        appendU16(points, uint16_t(100 + i * 9 % 1800));
    }
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, count}, points);
}

const HostileCase hostileCases[] = {
    {"wide pen ellipses", widePen,
     [](EmfWriter& emf) {
         emf.add(emrEllipse, {900, 900, 1100, 1100});
     },
     20, 2'700},
    {"wide pen round rectangles", widePen,
     [](EmfWriter& emf) {
         emf.add(emrRoundRect, {900, 900, 1100, 1100, 150, 150});
     },
     20, 2'000},
    {"wide pen arcs", widePen,
     [](EmfWriter& emf) {
         emf.add(emrArc, {900, 900, 1100, 1100, 1100, 1000, 900, 1000});
     },
     20, 1'600},
    {"fills of the whole area in xor",
     [](EmfWriter& emf) {
         emf.add(emrSelectObject, {nullPen});
         emf.add(emrSetRop2, {r2XorPen});
     },
     fullArea, 4, 100},
    {"hatched fills of the whole area",
     [](EmfWriter& emf) {
         emf.add(emrSelectObject, {nullPen});
         emf.add(emrCreateBrushIndirect, {3, brushHatched, blue, hatchDiagonal});
         emf.add(emrSelectObject, {3});
     },
     fullArea, 4, 100},
    {"long thin lines",
     [](EmfWriter& emf) {
         emf.add(emrCreatePen, {2, 0, 1, 0, green});
         emf.add(emrSelectObject, {2});
     },
     zigzag, 1, 8},
    {"texts that fill an opaque box over the whole area", [](EmfWriter&) {},
     [](EmfWriter& emf) {
         emf.addWithTail(84, {0, 0, 0, 0, 1, 0, 0, 0, 1000, 1, 76, etoOpaque, 0, 0, 2000, 2000, 0},
                         QByteArray("a\0", 2));
     },
     4, 700},
    {"pattern brushes that claim far more pixels than their bits hold", [](EmfWriter&) {},
     [](EmfWriter& emf) {
         emf.addPatternBrush(5, 0, dibInfo(4096, 4096, 24), QByteArray(4, '\0'), false);
     },
     1, 40},
    {"small bitmaps stretched over the whole area pixel by pixel", [](EmfWriter&) {},
     [](EmfWriter& emf) {
         emf.addStretchBlt(QRect(0, 0, 2000, 2000), psdpxax, 2, 2, {red, green, blue, red});
     },
     1, 40},
};

// The hostile records, then the marker, on a picture of 2000 x 2000 pixels.
QByteArray hostileFile(const HostileCase& hostile, int records) {
    EmfWriter emf(QRect(0, 0, 20'000, 20'000), QRect(0, 0, 2000, 2000));
    hostile.setUp(emf);
    for (int i = 0; i < records; ++i) {
        hostile.record(emf);
    }
    emf.add(emrSetRop2, {r2CopyPen});
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, red, 0});
    emf.add(emrSelectObject, {1});
    emf.add(emrRectangle, {marker.left(), marker.top(), marker.right(), marker.bottom()});
    return emf.bytes();
}

void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

class MetafileWork : public testing::TestWithParam<HostileCase> {};

TEST_P(MetafileWork, RecordsBeyondTheirCostEndThePlayback) {
    const HostileCase& hostile = GetParam();
    const QPoint inMarker = marker.center();
    for (const auto& [records, drawn] :
         {std::pair{hostile.fewRecords, true}, std::pair{hostile.manyRecords, false}}) {
        const QByteArray bytes = hostileFile(hostile, records);
        EXPECT_LT(bytes.size(), 64 * 1024) << records << " records";
        const QImage pixels = readMetafile(bytes).pixels;
        EXPECT_EQ(isColor(pixels, inMarker, Qt::red), drawn) << records << " records";
    }
}

TEST(MetafileWork, WidePenCurvesCostAsMuchWhenDrawnSmall) {
    // Offsetting a curve by a pen wider than it is round costs the same at
    // any scale, so the preview of such a file runs out of work too.
    const HostileCase& ellipses = hostileCases[0];
    for (const auto& [records, drawn] :
         {std::pair{ellipses.fewRecords, true}, std::pair{ellipses.manyRecords, false}}) {
        const QImage pixels =
            previewMetafile(hostileFile(ellipses, records), QSize(200, 200)).pixels;
        ASSERT_EQ(pixels.size(), QSize(200, 200));
        EXPECT_EQ(isColor(pixels, QPoint(194, 194), Qt::red), drawn) << records << " records";
    }
}

TEST(MetafileWork, WidePenEllipsesOfAWmfEndItsPlayback) {
    for (const auto& [count, drawn] : {std::pair{20, true}, std::pair{3'000, false}}) {
        WmfWriter wmf(QRect(0, 0, 2000, 2000), 96);
        wmf.add(0x02FA, {0, 400, 0, 0xFF00, 0}); // CreatePenIndirect, green, 400 wide
        wmf.add(0x012D, {0});
        for (int i = 0; i < count; ++i) {
            wmf.add(0x0418, {1100, 1100, 900, 900}); // Ellipse
        }
        wmf.add(0x01F0, {0});             // DeleteObject: the pen
        wmf.add(0x02FA, {5, 0, 0, 0, 0}); // a null pen
        wmf.add(0x012D, {0});
        wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0}); // CreateBrushIndirect
        wmf.add(0x012D, {1});
        wmf.add(0x041B, {1980, 1980, 1900, 1900}); // Rectangle
        EXPECT_LT(wmf.bytes().size(), 64 * 1024);
        const QImage pixels = readMetafile(wmf.bytes()).pixels;
        EXPECT_EQ(isColor(pixels, QPoint(1940, 1940), Qt::red), drawn) << count << " ellipses";
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(HostileRecords, MetafileWork, testing::ValuesIn(hostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });
