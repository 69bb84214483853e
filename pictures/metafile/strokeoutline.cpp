/*
 * Clips figures to an area, cuts the visible stretches into pieces for stroking, and estimates
 * what painting them costs. visibleRuns comes first: the other functions work on its runs and
 * count on each having at least two points. A closed run repeats its first point as its last, so
 * its closing segment is a pair of neighbouring points like the rest. strokeEdgePairs cuts runs
 * with strokePieces itself, so its estimate matches the stroking only when both are given the same
 * number of segments.
 */
#include "strokeoutline.h"

#include "filloutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace pictures::metafile {

namespace {

// The part [from, to] of the segment a-b inside the area (Liang and Barsky).
std::optional<std::pair<double, double>> partWithin(QPointF a, QPointF b, const QRectF& area) {
    // Points of the segment are a + t * (b - a), and each edge of the area limits t. From (-10, 5)
    // to (30, 5) in an area 20 wide and 10 high at the origin, the left edge gives from = -10 /
    // -40 = 0.25 and the right edge to = 30 / 40 = 0.75.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double from = 0;
    double to = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                        area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge, the segment is either wholly beyond it or not limited by it;
        // there is nothing to divide by.
        if (p[i] == 0) {
            if (q[i] < 0) {
                return std::nullopt;
            }
        } else if (p[i] < 0) {
            from = std::max(from, q[i] / p[i]);
        } else {
            to = std::min(to, q[i] / p[i]);
        }
    }
    // Equal values are kept: the segment then touches the area in a single point.
    if (from > to) {
        return std::nullopt;
    }
    return std::pair{from, to};
}

// True for a figure without points as well; visibleRuns drops the run this yields.
bool inside(const QPolygonF& figure, const QRectF& area) {
    return std::all_of(figure.begin(), figure.end(), [&](QPointF p) {
        return p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() &&
               p.y() <= area.bottom();
    });
}

double distance(QPointF a, QPointF b) {
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// How sharply the outline turns at b, from 0 (straight on) to 1 (straight back).
double turn(QPointF a, QPointF b, QPointF c) {
    const QPointF u = b - a;
    const QPointF v = c - b;
    const double lengths = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
    // With a repeated point the direction is unknown, so the sharpest turn is assumed and the
    // estimate errs upwards.
    if (lengths == 0) {
        return 1;
    }
    // Rounding can push the quotient just past 1, where acos gives NaN. A right angle has cosine 0
    // and yields 0.5.
    const double cosine = std::clamp((u.x() * v.x() + u.y() * v.y()) / lengths, -1.0, 1.0);
    return std::acos(cosine) / std::numbers::pi;
}

void runsOfFigure(const QPolygonF& figure, const QRectF& area, std::vector<StrokeRun>& runs) {
    const bool closed = isClosed(figure);
    if (inside(figure, area)) {
        runs.push_back({figure, closed, 0});
        return;
    }
    // The vector already holds the runs of earlier figures; only those from here on may be joined
    // below.
    const size_t first = runs.size();
    StrokeRun current;
    double along = 0;
    for (qsizetype i = 1; i < figure.size(); ++i) {
        const QPointF a = figure[i - 1];
        const QPointF b = figure[i];
        const double length = distance(a, b);
        const auto part = partWithin(a, b, area);
        if (part) {
            const auto [from, to] = *part;
            if (current.points.isEmpty() || from > 0) {
                if (!current.points.isEmpty()) {
                    runs.push_back(std::move(current));
                }
                // The start counts hidden lengths too, which keeps dashes in step: entering a
                // segment of length 40 at 0.25, after 100 already passed, gives 110.
                current = {{a + from * (b - a)}, false, along + from * length};
            }
            current.points.append(a + to * (b - a));
            // The segment leaves the area before its end, so the next visible part must begin a
            // new run.
            if (to < 1) {
                runs.push_back(std::move(current));
                current = {};
            }
        } else if (!current.points.isEmpty()) {
            runs.push_back(std::move(current));
            current = {};
        }
        along += length;
    }
    if (!current.points.isEmpty()) {
        runs.push_back(std::move(current));
    }
    // A closed figure seen on both sides of its start is one stretch there.
    if (closed && runs.size() - first >= 2 && runs[first].start == 0 &&
        runs[first].points.front() == figure.front() &&
        runs.back().points.back() == figure.back()) {
        // The last run leads into the first, whose opening point is dropped as a duplicate. The
        // joined run keeps the last one's start, and stays open because part of the figure is
        // hidden.
        StrokeRun& last = runs.back();
        last.points += runs[first].points.mid(1);
        runs[first] = std::move(last);
        runs.pop_back();
    }
}

} // namespace

std::vector<StrokeRun> visibleRuns(const Figures& figures, const QRectF& area) {
    std::vector<StrokeRun> runs;
    for (const QPolygonF& figure : figures) {
        runsOfFigure(figure, area, runs);
    }
    std::erase_if(runs, [](const StrokeRun& r) { return r.points.size() < 2; });
    return runs;
}

std::vector<StrokePiece> strokePieces(const StrokeRun& run, int segments) {
    const qsizetype count = run.points.size() - 1;
    if (count <= segments) {
        return {{run.points, run.closed}};
    }
    QPolygonF points = run.points;
    if (run.closed) {
        points.append(points[1]); // the corner at the start, between the last and first segments
    }
    std::vector<StrokePiece> pieces;
    const qsizetype all = points.size() - 1;
    // An open run of 40 segments cut by 16 gives points 0 to 17, 16 to 33 and 32 to 40. The step
    // must be above zero for the loop to advance.
    for (qsizetype from = 0; from < all; from += segments) {
        pieces.push_back({points.mid(from, segments + 2), false});
    }
    return pieces;
}

double runLength(const StrokeRun& run) {
    double length = 0;
    for (qsizetype i = 1; i < run.points.size(); ++i) {
        length += distance(run.points[i - 1], run.points[i]);
    }
    return length;
}

qsizetype segmentCount(const std::vector<StrokeRun>& runs) {
    qsizetype count = 0;
    for (const StrokeRun& run : runs) {
        count += run.points.size() - 1;
    }
    return count;
}

double strokePixels(const std::vector<StrokeRun>& runs, double width, bool mitred,
                    const QRectF& area) {
    const double corner = width * width * (mitred ? 2 : 1);
    const double reach = (mitred ? 2 : 1) * width;
    auto within = [&](QRectF box, double pixels) {
        // Growing the box by the pen's reach gives level segments and single points an area too;
        // without it their cap would be zero.
        const QRectF seen = box.adjusted(-reach, -reach, reach, reach).intersected(area);
        return std::min(pixels, std::max(0.0, seen.width() * seen.height()));
    };
    auto at = [](QPointF p) { return QRectF(p, QSizeF(0, 0)); };
    double pixels = 0;
    for (const StrokeRun& run : runs) {
        const QPolygonF& p = run.points;
        for (qsizetype i = 1; i < p.size(); ++i) {
            pixels += within(QRectF(p[i - 1], p[i]).normalized(), distance(p[i - 1], p[i]) * width);
        }
        for (qsizetype i = 1; i + 1 < p.size(); ++i) {
            pixels += within(at(p[i]), corner * turn(p[i - 1], p[i], p[i + 1]));
        }
        if (run.closed) {
            // The last point repeats p[0], so the corner's incoming segment starts one point
            // earlier.
            pixels += within(at(p[0]), corner * turn(p[p.size() - 2], p[0], p[1]));
        } else {
            pixels += within(at(p.front()), corner) + within(at(p.back()), corner);
        }
    }
    return pixels;
}

double strokeEdgePairs(const std::vector<StrokeRun>& runs, int segments, double width,
                       const QRectF& rows) {
    const double half = width / 2;
    double pairs = 0;
    std::vector<EdgeSpan> spans;
    for (const StrokeRun& run : runs) {
        for (const StrokePiece& piece : strokePieces(run, segments)) {
            // Each piece is filled on its own, so edges of different pieces are not paired.
            spans.clear();
            const QPolygonF& p = piece.points;
            for (qsizetype i = 1; i < p.size(); ++i) {
                spans.push_back({std::min(p[i - 1].y(), p[i].y()) - half,
                                 std::max(p[i - 1].y(), p[i].y()) + half, 2});
            }
            pairs += edgePairs(spans, rows);
        }
    }
    return pairs;
}

} // namespace pictures::metafile
