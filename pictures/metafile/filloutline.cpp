/*
 * Cuts figures to an area before filling and estimates how much edge sorting the fill would cost.
 * The estimate turns polygons into vertical edge spans, then sums the squared number of crossing
 * edges over the rows.
 */
#include "filloutline.h"

#include "polygonclip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pictures::metafile {

Figures clipForFill(const Figures& figures, const QRectF& area) {
    Figures polygons;
    for (const QPolygonF& figure : figures) {
        QPolygonF clipped = clipPolygonToRect(figure, area);
        // Fewer than three points enclose nothing to fill.
        if (clipped.size() >= 3) {
            polygons.push_back(std::move(clipped));
        }
    }
    return polygons;
}

double edgePairs(const std::vector<EdgeSpan>& spans, const QRectF& rows) {
    if (spans.empty() || rows.isEmpty()) {
        return 0;
    }
    double top = rows.bottom();
    double bottom = rows.top();
    for (const EdgeSpan& span : spans) {
        top = std::min(top, span.top);
        bottom = std::max(bottom, span.bottom);
    }
    top = std::max(top, rows.top());
    bottom = std::min(bottom, rows.bottom());
    if (top > bottom) {
        return 0;
    }
    // Both end rows count: 2.5 to 5.2 touches rows 2, 3, 4 and 5.
    const int count = int(std::floor(bottom) - std::floor(top)) + 1;
    std::vector<qint64> starting(size_t(count) + 1, 0);
    auto row = [&](double y) { return std::clamp(int(std::floor(y) - std::floor(top)), 0, count); };
    for (const EdgeSpan& span : spans) {
        // Without this, clamping would count outside spans in the first or last row.
        if (span.bottom < top || span.top > bottom) {
            continue;
        }
        // Only changes are stored: in 4 rows, one edge over rows 1 and 2 adds 1 at 1 and removes
        // it at 3, so the running sum reads 0, 1, 1, 0.
        starting[size_t(row(span.top))] += span.edges;
        starting[size_t(std::min(row(span.bottom) + 1, count))] -= span.edges;
    }
    double pairs = 0;
    qint64 crossing = 0;
    for (int r = 0; r < count; ++r) {
        crossing += starting[size_t(r)];
        pairs += double(crossing) * double(crossing);
    }
    return pairs;
}

double edgePairs(const Figures& polygons, const QRectF& rows) {
    std::vector<EdgeSpan> spans;
    for (const QPolygonF& polygon : polygons) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const double a = polygon[i].y();
            // The modulo joins the last point to the first, closing the polygon.
            const double b = polygon[(i + 1) % polygon.size()].y();
            spans.push_back({std::min(a, b), std::max(a, b), 1});
        }
    }
    return edgePairs(spans, rows);
}

} // namespace pictures::metafile
