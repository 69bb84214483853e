/*
 * Clips a polygon in four passes, left, right, top and bottom, each working on the result of the
 * one before. A polygon wholly outside one edge becomes empty and passes through the rest
 * unchanged. The result is closed implicitly, its last corner joining the first.
 */
#include "polygonclip.h"

#include <functional>

namespace pictures::metafile {

namespace {

// One pass of the clipping: keeps what lies on the inner side of one edge.
QPolygonF clipAgainst(const QPolygonF& polygon, const std::function<bool(QPointF)>& inside,
                      const std::function<QPointF(QPointF, QPointF)>& crossing) {
    QPolygonF result;
    if (polygon.isEmpty()) {
        return result;
    }
    // Starting from the last corner brings in the closing edge. If the polygon repeats its first
    // point at the end, that edge has no length and adds no crossing.
    QPointF previous = polygon.back();
    bool previousInside = inside(previous);
    for (const QPointF& current : polygon) {
        const bool currentInside = inside(current);
        if (currentInside != previousInside) {
            // The crossing goes before the current corner to keep the order. Against a left edge
            // of 0, going from (-2, 0) to (2, 4) appends (0, 2), then (2, 4).
            result.append(crossing(previous, current));
        }
        if (currentInside) {
            result.append(current);
        }
        previous = current;
        previousInside = currentInside;
    }
    return result;
}

// Called only for ends on different sides of the edge, so their x differ and the divisor is not
// zero.
QPointF atX(QPointF a, QPointF b, double x) {
    const double t = (x - a.x()) / (b.x() - a.x());
    return QPointF(x, a.y() + t * (b.y() - a.y()));
}

QPointF atY(QPointF a, QPointF b, double y) {
    const double t = (y - a.y()) / (b.y() - a.y());
    return QPointF(a.x() + t * (b.x() - a.x()), y);
}

} // namespace

QPolygonF clipPolygonToRect(const QPolygonF& polygon, const QRectF& rect) {
    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();
    QPolygonF result = clipAgainst(
        polygon, [&](QPointF p) { return p.x() >= left; },
        [&](QPointF a, QPointF b) { return atX(a, b, left); });
    result = clipAgainst(
        result, [&](QPointF p) { return p.x() <= right; },
        [&](QPointF a, QPointF b) { return atX(a, b, right); });
    result = clipAgainst(
        result, [&](QPointF p) { return p.y() >= top; },
        [&](QPointF a, QPointF b) { return atY(a, b, top); });
    return clipAgainst(
        result, [&](QPointF p) { return p.y() <= bottom; },
        [&](QPointF a, QPointF b) { return atY(a, b, bottom); });
}

} // namespace pictures::metafile
