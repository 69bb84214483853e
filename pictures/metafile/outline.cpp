/*
 * Turns a painter path into polygons under a budget of points. The elements are mapped one by one
 * and passed to a Flattener, which appends line ends as they are and cuts curves by recursion. Its
 * budget covers the whole path, so the first point beyond it stops all recursion and gives
 * nullopt. A coordinate that is not usable gives an empty list instead, dropping the figures
 * already made.
 */
#include "outline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pictures::metafile {

namespace {

// Points farther than this from the picture are taken as damage: their
// differences would lose every pixel of precision.
constexpr double farthest = 1e15;

using Cubic = std::array<QPointF, 4>;

bool usable(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) < farthest &&
           std::abs(p.y()) < farthest;
}

// Whether the box around the points meets the area, lines of no width included.
bool meets(const Cubic& c, const QRectF& area) {
    double left = c[0].x(), right = left, top = c[0].y(), bottom = top;
    for (const QPointF& p : c) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return left <= area.right() && right >= area.left() && top <= area.bottom() &&
           bottom >= area.top();
}

// Segments that keep the curve within the tolerance (Wang's formula).
double segmentsFor(const Cubic& c) {
    // The second differences of the control points measure the bend. A bend of 12 gives the root
    // of 0.75 * 12 / 0.25 = 36, so 6 segments; a straight, evenly spaced curve gives 1.
    const QPointF a = c[0] - 2 * c[1] + c[2];
    const QPointF b = c[1] - 2 * c[2] + c[3];
    const double bend = std::max(std::hypot(a.x(), a.y()), std::hypot(b.x(), b.y()));
    return std::max(1.0, std::ceil(std::sqrt(0.75 * bend / curveTolerance)));
}

QPointF pointAt(const Cubic& c, double t) {
    const double u = 1 - t;
    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

class Flattener {
public:
    Flattener(const QRectF& seen, qsizetype mostPoints) : seen_(seen), left_(mostPoints) {}

    bool add(QPolygonF& figure, QPointF p) {
        // Exactly mostPoints points fit: with a budget of 3 the fourth call brings left_ to -1 and
        // appends nothing.
        if (--left_ < 0) {
            return false;
        }
        figure.append(p);
        return true;
    }

    // Halves of a curve that can be seen are cut again until each is smooth
    // enough for a few segments; halves out of sight are their chords.
    bool addCurve(QPolygonF& figure, const Cubic& c, int depth = 0) {
        // A cubic lies within the hull of its control points, so when their box misses the area,
        // no part of the curve can be seen.
        if (!meets(c, seen_)) {
            return add(figure, c[3]);
        }
        const double wanted = segmentsFor(c);
        // Halving a curve at least quarters its bend, so the count wanted about halves: 40 becomes
        // at most 20, then 10, which is few enough. At the deepest cut the count is capped
        // instead, which also bounds the recursion.
        if (wanted <= segmentsPerCurvePiece || depth >= deepestCut) {
            const int segments = int(std::min<double>(wanted, segmentsPerCurvePiece));
            for (int i = 1; i <= segments; ++i) {
                // The start is already in the figure, so counting begins at 1. The last point is
                // the given end itself, free of the rounding in pointAt.
                if (!add(figure, i == segments ? c[3] : pointAt(c, double(i) / segments))) {
                    return false;
                }
            }
            return true;
        }
        // De Casteljau's construction at t = 1/2: middle lies on the curve, ending the first half
        // and starting the second.
        const QPointF ab = (c[0] + c[1]) / 2, bc = (c[1] + c[2]) / 2, cd = (c[2] + c[3]) / 2;
        const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, middle = (abc + bcd) / 2;
        return addCurve(figure, {c[0], ab, abc, middle}, depth + 1) &&
               addCurve(figure, {middle, bcd, cd, c[3]}, depth + 1);
    }

private:
    QRectF seen_;
    qsizetype left_;
};

} // namespace

bool isFinite(const QTransform& t) {
    for (double v :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

bool isClosed(const QPolygonF& figure) {
    return figure.size() > 2 && figure.front() == figure.back();
}

qsizetype pointCount(const Figures& figures) {
    qsizetype count = 0;
    for (const QPolygonF& figure : figures) {
        count += figure.size();
    }
    return count;
}

std::optional<Figures> flatten(const QPainterPath& shape, const QTransform& t, const QRectF& seen,
                               qsizetype mostPoints) {
    Figures figures;
    Flattener flattener(seen, mostPoints);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        const QPointF p = t.map(QPointF(e));
        if (!usable(p)) {
            return Figures{};
        }
        // A path that does not begin with a move still opens a figure, so figures.back() exists
        // for the elements after it.
        if (e.isMoveTo() || figures.empty()) {
            figures.emplace_back();
            if (!flattener.add(figures.back(), p)) {
                return std::nullopt;
            }
        } else if (e.isLineTo()) {
            if (!flattener.add(figures.back(), p)) {
                return std::nullopt;
            }
        } else if (e.isCurveTo() && i + 2 < shape.elementCount()) {
            // Qt stores a cubic as three elements: this one is the first control point, and the
            // next two are the second control point and the end. The start is the last point of
            // the figure, already mapped.
            const QPointF c2 = t.map(QPointF(shape.elementAt(i + 1)));
            const QPointF end = t.map(QPointF(shape.elementAt(i + 2)));
            if (!usable(c2) || !usable(end)) {
                return Figures{};
            }
            if (!flattener.addCurve(figures.back(), {figures.back().back(), p, c2, end})) {
                return std::nullopt;
            }
            i += 2;
        }
    }
    // A move with nothing after it leaves a single point, which is no line.
    std::erase_if(figures, [](const QPolygonF& f) { return f.size() < 2; });
    return figures;
}

} // namespace pictures::metafile
