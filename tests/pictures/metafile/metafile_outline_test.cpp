// Shapes as the painter is given them: curves cut into segments, outlines cut
// to what can be seen, wide outlines cut into pieces, and what each costs.
#include "pictures/metafile/filloutline.h"
#include "pictures/metafile/outline.h"
#include "pictures/metafile/strokeoutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pictures::metafile;

namespace {

const QRectF picture(0, 0, 2000, 2000);

QPointF cubicAt(const QPointF c[4], double t) {
    const double u = 1 - t;
    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    const double t =
        length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0);
    const QPointF nearest = a + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

double distanceToLine(QPointF p, const QPolygonF& line) {
    double nearest = std::numeric_limits<double>::max();
    for (qsizetype i = 1; i < line.size(); ++i) {
        nearest = std::min(nearest, distanceToSegment(p, line[i - 1], line[i]));
    }
    return nearest;
}

QPainterPath curve(const QPointF c[4]) {
    QPainterPath path(c[0]);
    path.cubicTo(c[1], c[2], c[3]);
    return path;
}

} // namespace

TEST(Flatten, KeepsEveryCurveWithinTheToleranceWhereItCanBeSeen) {
    // A quarter of a circle 1000 pixels round, then an S across the picture,
    // both scaled by the transform.
    const QPointF quarter[4] = {{0, 1000}, {0, 448}, {448, 0}, {1000, 0}};
    const QPointF bend[4] = {{-500, 1000}, {1500, -800}, {-400, 2500}, {2400, 1200}};
    for (const auto* c : {quarter, bend}) {
        const QTransform t = QTransform::fromScale(2, 2).translate(-250, 0);
        const auto figures = flatten(curve(c), t, picture, 1'000'000);
        ASSERT_TRUE(figures);
        ASSERT_EQ(figures->size(), 1U);
        const QPolygonF& line = figures->front();
        const QPointF mapped[4] = {t.map(c[0]), t.map(c[1]), t.map(c[2]), t.map(c[3])};
        EXPECT_EQ(line.front(), mapped[0]);
        EXPECT_EQ(line.back(), mapped[3]);
        for (int i = 0; i <= 2000; ++i) {
            const QPointF p = cubicAt(mapped, i / 2000.0);
            if (picture.contains(p)) {
                ASSERT_LE(distanceToLine(p, line), curveTolerance + 1e-6) << "t = " << i / 2000.0;
            }
        }
    }
}

TEST(Flatten, GivesACurveOutOfSightOnlyItsChord) {
    const QPointF far[4] = {{3000, 3000}, {5000, 2500}, {2500, 5000}, {4000, 4000}};
    const auto figures = flatten(curve(far), QTransform(), picture, 1000);
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->front(), QPolygonF({far[0], far[3]}));
}

TEST(Flatten, CutsAHugeCurveFinelyOnlyWhereItCrossesThePicture) {
    // A curve a million pixels across, through the middle of the picture.
    const QPointF huge[4] = {{-1e6, 1000}, {-3e5, 1e6}, {3e5, -1e6}, {1e6, 1000}};
    const auto figures = flatten(curve(huge), QTransform(), picture, 1'000'000);
    ASSERT_TRUE(figures);
    EXPECT_LT(figures->front().size(), 4000);
}

TEST(Flatten, RefusesMorePointsThanItMayMake) {
    const QPointF quarter[4] = {{0, 1000}, {0, 448}, {448, 0}, {1000, 0}};
    const auto all = flatten(curve(quarter), QTransform(), picture, 1'000'000);
    ASSERT_TRUE(all);
    const qsizetype points = pointCount(*all);
    EXPECT_TRUE(flatten(curve(quarter), QTransform(), picture, points));
    EXPECT_FALSE(flatten(curve(quarter), QTransform(), picture, points - 1));
}

TEST(Flatten, GivesNothingForPointsNoTransformCanPlace) {
    QPainterPath line(QPointF(0, 0));
    line.lineTo(10, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const QTransform& t :
         {QTransform(nan, 0, 0, 1, 0, 0), QTransform(1e300, 0, 0, 1e300, 0, 0),
          QTransform::fromTranslate(std::numeric_limits<double>::infinity(), 0)}) {
        const auto figures = flatten(line, t, picture, 100);
        ASSERT_TRUE(figures);
        EXPECT_TRUE(figures->empty());
    }
    EXPECT_FALSE(isFinite(QTransform(nan, 0, 0, 1, 0, 0)));
    EXPECT_TRUE(isFinite(QTransform(1e300, 0, 0, 1, 0, 0)));
}

TEST(VisibleRuns, CutTheOutlineWhereItLeavesAndEntersTheArea) {
    const QRectF area(0, 0, 100, 100);
    // In, out through the right side, back in through the bottom, and on.
    const QPolygonF line{{50, 50}, {150, 50}, {150, 150}, {50, 50}, {50, 10}};
    const auto runs = visibleRuns({line}, area);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].points, QPolygonF({{50, 50}, {100, 50}}));
    EXPECT_DOUBLE_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[1].points, QPolygonF({{100, 100}, {50, 50}, {50, 10}}));
    EXPECT_DOUBLE_EQ(runs[1].start, 100 + 100 + 50 * std::sqrt(2.0));
    EXPECT_FALSE(runs[0].closed);
}

TEST(VisibleRuns, KeepAClosedFigureInsideWholeAndJoinOneCutAcrossItsStart) {
    const QRectF area(0, 0, 100, 100);
    const QPolygonF inside{{10, 10}, {90, 10}, {90, 90}, {10, 10}};
    const auto whole = visibleRuns({inside}, area);
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_TRUE(whole[0].closed);
    EXPECT_EQ(whole[0].points, inside);
    // Out on its second side, back on its last: one stretch through its start.
    const QPolygonF across{{50, 50}, {50, 10}, {150, 10}, {150, 90}, {90, 90}, {50, 50}};
    const auto cut = visibleRuns({across}, area);
    ASSERT_EQ(cut.size(), 1U);
    EXPECT_FALSE(cut[0].closed);
    EXPECT_EQ(cut[0].points, QPolygonF({{100, 90}, {90, 90}, {50, 50}, {50, 10}, {100, 10}}));
}

TEST(StrokePieces, OverlapEachOtherByOneSegmentAndCoverTheWholeStretch) {
    for (bool closed : {false, true}) {
        StrokeRun run;
        for (int i = 0; i < 40; ++i) {
            run.points << QPointF(i * 10, i % 2 * 50);
        }
        if (closed) {
            run.points << run.points.front();
            run.closed = true;
        }
        const auto pieces = strokePieces(run, segmentsPerStroke);
        // Every segment, and the corner between every two, in one piece.
        QPolygonF path = run.points;
        if (closed) {
            path << run.points[1];
        }
        ASSERT_GT(pieces.size(), 1U);
        qsizetype at = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const StrokePiece& piece = pieces[i];
            EXPECT_FALSE(piece.closed);
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(piece.points.size(), segmentsPerStroke + 2) << "piece " << i;
            }
            EXPECT_EQ(piece.points, path.mid(at, piece.points.size())) << "piece " << i;
            at += segmentsPerStroke;
        }
        EXPECT_EQ(pieces.back().points.back(), path.back());
    }
    StrokeRun small{{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true, 0};
    const auto one = strokePieces(small, segmentsPerStroke);
    ASSERT_EQ(one.size(), 1U);
    EXPECT_TRUE(one[0].closed);
}

TEST(StrokePixels, CountEachSegmentCornerAndEndWithinTheArea) {
    const double width = 10;
    // Straight on: a segment of 100 and its ends.
    const StrokeRun straight{{{100, 100}, {150, 100}, {200, 100}}, false, 0};
    EXPECT_DOUBLE_EQ(strokePixels({straight}, width, false, picture),
                     100 * width + 2 * width * width);
    // Straight back: the corner as much as an end; twice as much mitred.
    const StrokeRun back{{{100, 100}, {200, 100}, {100, 100}, {100, 200}}, false, 0};
    EXPECT_NEAR(strokePixels({back}, width, false, picture),
                300 * width + width * width * (2 + 1 + 0.5), 1e-6);
    EXPECT_NEAR(strokePixels({back}, width, true, picture),
                300 * width + 2 * width * width * (2 + 1 + 0.5), 1e-6);
    // A segment along the area's edge paints only what lies near it.
    const StrokeRun edge{{{-5000, -20}, {7000, -20}}, false, 0};
    EXPECT_DOUBLE_EQ(strokePixels({edge}, width, false, picture), 0);
    const StrokeRun grazing{{{-5000, -5}, {7000, -5}}, false, 0};
    EXPECT_NEAR(strokePixels({grazing}, width, false, picture), 2000 * 5, 1e-6);
}

TEST(EdgePairs, SquareTheEdgesOnEachRow) {
    // Rows 0 to 9: two edges on each; rows 5 to 9: two more.
    const std::vector<EdgeSpan> spans{{0, 9, 2}, {5, 9.5, 1}, {5.2, 9, 1}};
    EXPECT_DOUBLE_EQ(edgePairs(spans, QRectF(0, 0, 100, 9)), 5 * 4 + 5 * 16);
    // Only the rows asked for.
    EXPECT_DOUBLE_EQ(edgePairs(spans, QRectF(0, 7, 100, 2)), 3 * 16);
    // A square: two upright edges on each of its five rows, and the flat ones
    // on the first and the last.
    const Figures square{QPolygonF{{0, 0}, {10, 0}, {10, 4}, {0, 4}}};
    EXPECT_DOUBLE_EQ(edgePairs(square, QRectF(0, 0, 10, 4)), 2 * 9 + 3 * 4);
}
