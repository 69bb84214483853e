/*
 * Draws shapes given in logical units onto a QImage through QPainter. Shape methods build a
 * QPainterPath and normally pass it to emitShape, which adds it to the open path or paints it at
 * once; a gathered path is painted later by fillPath, strokePath or strokeAndFillPath. Before it
 * draws, paint estimates the work and spends it, so an exhausted budget stops the drawing. The
 * clip, transform and composition mode are set by prepare, which has to run before the painter is
 * used.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace graphics::metafile {

namespace {

// Raster operations of the drawing mode (SetROP2).
constexpr int r2Black = 1;
constexpr int r2NotCopyPen = 4;
constexpr int r2Not = 6;
constexpr int r2XorPen = 7;
constexpr int r2MaskPen = 9;
constexpr int r2Nop = 11;
constexpr int r2MergePen = 15;
constexpr int r2White = 16;
// Pens wider than the largest picture only cost time.
constexpr double widestPen = 2.0 * 2000;
// Pens up to this width, in device pixels, are drawn one pixel wide.
constexpr double thinPen = 1.5;

// Closing is a flag added to the other types: 3 is a line that also closes its figure.
constexpr int ptCloseFigure = 1;
constexpr int ptLineTo = 2;
constexpr int ptBezierTo = 4;
constexpr int ptMoveTo = 6;

// The geometric mean of the scales along both axes: 2 across and 8 down give sqrt(16) = 4.
// Mirroring does not change it, and a transform that flattens everything gives 0.
double scaleOf(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

Qt::BrushStyle hatchStyle(int hatch) {
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// Angle of a radial point on the ellipse inscribed in box, in Qt's degrees
// (counter-clockwise on the screen).
double ellipseAngle(const QRectF& box, QPointF radial) {
    const QPointF c = box.center();
    // The floor keeps a flat box from dividing by zero.
    const double rx = std::max(std::abs(box.width()) / 2, 1e-9);
    const double ry = std::max(std::abs(box.height()) / 2, 1e-9);
    // Dividing by the radii turns the ellipse into a circle, and y is negated because Qt's angles
    // grow upwards. For a box 200 by 100 around the origin, the radial (100, -50) gives atan2(1,
    // 1), 45 degrees.
    return std::atan2(-(radial.y() - c.y()) / ry, (radial.x() - c.x()) / rx) * 180.0 / M_PI;
}

// Modes that ignore the pixels underneath are handled by changing the colour; those that combine
// with them keep the colour and get a composition mode in prepare.
QColor ropColor(int rop, const QColor& color) {
    if (rop == r2Black) {
        return Qt::black;
    }
    if (rop == r2White) {
        return Qt::white;
    }
    if (rop == r2NotCopyPen) {
        return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
    }
    return color;
}

// The length of the part of the line inside the rectangle (Liang and Barsky).
double lengthWithin(const QLineF& line, const QRectF& area) {
    const double dx = line.dx();
    const double dy = line.dy();
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return 0;
    }
    // `from` and `to` are fractions of the line, narrowed by each edge in turn. In an area 100
    // wide starting at 0, a level line from x = -50 to x = 150 enters at 50/200 = 0.25 and leaves
    // at 150/200 = 0.75, so half of its length of 200 counts.
    double from = 0;
    double to = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {line.x1() - area.left(), area.right() - line.x1(), line.y1() - area.top(),
                        area.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // A line parallel to this edge does not cross it: it is wholly outside, or the edge
            // sets no limit.
            if (q[i] < 0) {
                return 0;
            }
        } else if (p[i] < 0) {
            from = std::max(from, q[i] / p[i]);
        } else {
            to = std::min(to, q[i] / p[i]);
        }
    }
    return to > from ? (to - from) * std::hypot(dx, dy) : 0;
}

} // namespace

bool Canvas::finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

// Colours the drawing mode forces, whatever the pen or brush.

Canvas::Canvas(QImage& target, const QTransform& toPicture, QSizeF pixelsPerMm)
    : target_(target), painter_(&target), toPicture_(toPicture), pixelsPerMm_(pixelsPerMm) {}

QTransform Canvas::transform() const {
    const DcState& s = dc_.state();
    // QTransform applies the left factor first: world, then mapping to the device, then device to
    // picture.
    return s.world * s.mapping.toDevice(pixelsPerMm_) * toPicture_;
}

qint64 Canvas::areaWork(const QRectF& pictureRect, double pixelPrice) const {
    // Nothing is charged for such a rectangle, and paint refuses to draw it.
    if (!finite(pictureRect)) {
        return 0;
    }
    const QRectF seen = pictureRect.normalized().intersected(QRectF(target_.rect()));
    if (seen.isEmpty()) {
        return 0;
    }
    // Painting through a clip of many rectangles costs in proportion to them.
    const std::optional<QRegion>& clip = state().clip;
    // 64 rectangles make the factor 3; without a clip it is 1.
    const double clipFactor = 1.0 + (clip ? clip->rectCount() / 32.0 : 0.0);
    const double pixels = seen.width() * seen.height() / 1000.0 * pixelPrice;
    // The charge per row comes on top of the pixels, so a tall but narrow shape still has a price.
    return static_cast<qint64>((pixels + seen.height() * rowWork) * clipFactor);
}

double Canvas::pixelPrice(const Brush* with, bool drawingMode) const {
    double price = 1;
    if (with && (with->style == Brush::Pattern || with->style == Brush::Hatched)) {
        price *= patternPrice;
    }
    // Without the drawing mode, 0 is passed, which matches no case. A pattern drawn with a raster
    // operation pays both factors multiplied.
    switch (drawingMode ? state().rop2 : 0) {
    case r2Not:
    case r2XorPen:
    case r2MaskPen:
    case r2MergePen:
        price *= rasterOpPrice;
        break;
    default:
        break;
    }
    return price;
}

double Canvas::penReach(const QTransform& t) const {
    const Pen& p = state().pen;
    const double deviceWidth = std::min(p.width * scaleOf(t), widestPen);
    // Zero tells the callers that the pen is absent or thin. The negated comparison also sends a
    // NaN width here.
    if (p.style == Pen::Null || !(deviceWidth > thinPen)) {
        return 0;
    }
    return deviceWidth / 2;
}

double Canvas::visibleLength(const QPainterPath& shape, const QTransform& t) const {
    const QRectF area(target_.rect());
    double length = 0;
    // Curves are flattened after the transform, so lengths are in picture pixels, and parts
    // outside the target cost nothing.
    for (const QPolygonF& line : shape.toSubpathPolygons(t)) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            length += lengthWithin(QLineF(line[i - 1], line[i]), area);
        }
    }
    return length;
}

qint64 Canvas::strokeWork(const QPainterPath& shape, const QTransform& t) const {
    if (state().pen.style == Pen::Null) {
        return 0;
    }
    const double reach = penReach(t);
    if (reach == 0) {
        // A thin line is walked pixel by pixel, dashed or not.
        return static_cast<qint64>(visibleLength(shape, t) * thinLinePrice);
    }
    double work = 0;
    // Only curves are charged here for a wide pen; paint has already priced the area. A curve
    // takes three elements, the first of type CurveToElement, and starts at the element before it,
    // hence i - 1 to i + 2.
    for (int i = 1; i + 2 < shape.elementCount(); ++i) {
        if (shape.elementAt(i).type == QPainterPath::CurveToElement) {
            const QPolygonF curve =
                t.map(QPolygonF{shape.elementAt(i - 1), shape.elementAt(i), shape.elementAt(i + 1),
                                shape.elementAt(i + 2)});
            const QRectF bounds = curve.boundingRect();
            const double size = std::max({bounds.width(), bounds.height(), 1.0});
            // The price rises with the pen's reach relative to the curve: a reach of 50 on a curve
            // 100 across costs half of wideCurveWork, unless leastCurveWork is more. From a reach
            // equal to the size on, it stays at the full price.
            work += std::max(leastCurveWork, wideCurveWork * std::min(1.0, reach / size));
        }
    }
    return static_cast<qint64>(work);
}

void Canvas::moveTo(QPointF to) {
    state().position = to;
    if (inPath_) {
        path_.moveTo(to);
    }
}

void Canvas::lineTo(QPointF to) {
    polylineTo(QPolygonF{to});
}

void Canvas::polyline(const QPolygonF& points) {
    if (points.size() < 2) {
        return;
    }
    QPainterPath shape;
    shape.addPolygon(points);
    emitShape(shape, false, true);
}

void Canvas::polylineTo(const QPolygonF& points) {
    if (points.isEmpty()) {
        return;
    }
    if (inPath_) {
        // An empty QPainterPath would start its first line at the origin instead of the current
        // position.
        if (path_.elementCount() == 0) {
            path_.moveTo(state().position);
        }
        for (const QPointF& p : points) {
            path_.lineTo(p);
        }
    } else {
        QPolygonF line{state().position};
        line += points;
        polyline(line);
    }
    state().position = points.back();
}

void Canvas::polyPolyline(const std::vector<QPolygonF>& lines) {
    QPainterPath shape;
    for (const QPolygonF& line : lines) {
        shape.addPolygon(line);
    }
    emitShape(shape, false, true);
}

void Canvas::polygon(const QPolygonF& points) {
    polyPolygon({points});
}

void Canvas::polyPolygon(const std::vector<QPolygonF>& polygons) {
    // All the polygons share one path, so that the fill rule sees them together: under the
    // odd-even rule, one inside another leaves a hole.
    QPainterPath shape;
    for (const QPolygonF& p : polygons) {
        if (p.size() >= 2) {
            shape.addPolygon(p);
            shape.closeSubpath();
        }
    }
    emitShape(shape, true, true);
}

void Canvas::polyBezier(const QPolygonF& points) {
    if (points.size() < 4) {
        return;
    }
    QPainterPath shape(points.front());
    // Each curve starts where the last one ended and takes three more points: 7 points make two
    // curves, and an eighth is ignored.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) {
        shape.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    emitShape(shape, false, true);
}

void Canvas::polyBezierTo(const QPolygonF& points) {
    if (points.size() < 3) {
        return;
    }
    QPainterPath shape(state().position);
    qsizetype i = 0;
    for (; i + 2 < points.size(); i += 3) {
        shape.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    // The loop leaves i just past the last whole curve, so leftover points do not move the
    // position: with 8 points i ends at 6 and the position is points[5].
    state().position = points[i - 1];
    if (inPath_) {
        if (path_.elementCount() == 0) {
            path_.moveTo(shape.elementAt(0));
        }
        // connectPath carries on the current figure, where the addPath behind emitShape would
        // begin a new one and a later closeFigure would close only that.
        path_.connectPath(shape);
    } else {
        paint(shape, false, true);
    }
}

void Canvas::polyDraw(const QPolygonF& points, const std::vector<quint8>& types) {
    QPainterPath shape(state().position);
    // If the two arrays differ in length, the extra entries of the longer one are ignored.
    const qsizetype count =
        std::min<qsizetype>(points.size(), static_cast<qsizetype>(types.size()));
    for (qsizetype i = 0; i < count; ++i) {
        const int type = types[static_cast<size_t>(i)] & ~ptCloseFigure;
        if (type == ptMoveTo) {
            shape.moveTo(points[i]);
        } else if (type == ptLineTo) {
            shape.lineTo(points[i]);
        } else if (type == ptBezierTo && i + 2 < count) {
            shape.cubicTo(points[i], points[i + 1], points[i + 2]);
            // Stepping to the curve's last point makes the close flag and the new position come
            // from that point.
            i += 2;
        }
        if (types[static_cast<size_t>(i)] & ptCloseFigure) {
            shape.closeSubpath();
        }
        state().position = points[i];
    }
    emitShape(shape, false, true);
}

void Canvas::rectangle(const QRectF& box) {
    QPainterPath shape;
    shape.addRect(box.normalized());
    emitShape(shape, true, true);
}

void Canvas::roundRect(const QRectF& box, QSizeF corner) {
    QPainterPath shape;
    shape.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                         std::abs(corner.height()) / 2);
    emitShape(shape, true, true);
}

void Canvas::ellipse(const QRectF& box) {
    QPainterPath shape;
    shape.addEllipse(box.normalized());
    emitShape(shape, true, true);
}

void Canvas::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end) {
    const QRectF r = box.normalized();
    const double from = ellipseAngle(r, start);
    double sweep = ellipseAngle(r, end) - from;
    // Counter-clockwise as seen on the picture unless the file asks otherwise;
    // a mapping that turns y upwards turns the direction with it.
    const bool clockwise = state().clockwiseArcs != (transform().determinant() < 0);
    // The double fmod brings the sweep into 0 to 360 even when the difference is negative. From 90
    // to 0 degrees the difference is -90, which gives 270 counter-clockwise or -90 clockwise.
    // Equal angles mean a full turn, not an empty arc.
    if (clockwise) {
        sweep = -std::fmod(std::fmod(-sweep, 360.0) + 360.0, 360.0);
        sweep = sweep == 0 ? -360 : sweep;
    } else {
        sweep = std::fmod(std::fmod(sweep, 360.0) + 360.0, 360.0);
        sweep = sweep == 0 ? 360 : sweep;
    }
    QPainterPath shape;
    if (kind == ArcKind::Pie) {
        shape.moveTo(r.center());
        // arcTo itself draws the line from the centre to the arc's start; closing the figure adds
        // the second radius.
        shape.arcTo(r, from, sweep);
        shape.closeSubpath();
    } else {
        shape.arcMoveTo(r, from);
        if (kind == ArcKind::ArcTo) {
            // The path begins again at the current position, and arcStart serves only to find the
            // point where the arc begins.
            shape = QPainterPath(state().position);
            QPainterPath arcStart;
            arcStart.arcMoveTo(r, from);
            shape.lineTo(arcStart.currentPosition());
        }
        shape.arcTo(r, from, sweep);
        if (kind == ArcKind::Chord) {
            shape.closeSubpath();
        }
    }
    if (kind == ArcKind::ArcTo) {
        state().position = shape.currentPosition();
    }
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    emitShape(shape, closed, true);
}

void Canvas::angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) {
        return;
    }
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath shape(state().position);
    QPainterPath arcStart;
    arcStart.arcMoveTo(box, startDegrees);
    shape.lineTo(arcStart.currentPosition());
    // The sweep is held to two turns each way, so 1000 degrees ends where 720 does, back at the
    // start angle.
    shape.arcTo(box, startDegrees, std::clamp(sweepDegrees, -720.0, 720.0));
    state().position = shape.currentPosition();
    emitShape(shape, false, true);
}

void Canvas::setPixel(QPointF at, const QColor& color) {
    // The charge is made even when nothing is drawn. The square is one logical unit wide, so its
    // size in the picture follows the transform.
    spend(1);
    if (inPath_ || !prepare()) {
        return;
    }
    painter_.fillRect(QRectF(at, QSizeF(1, 1)), color);
}

void Canvas::emitShape(const QPainterPath& shape, bool fill, bool stroke) {
    if (inPath_) {
        // Fill and stroke are dropped here: the call that ends the path decides them.
        addToPath(shape);
    } else {
        paint(shape, fill, stroke);
    }
}

void Canvas::addToPath(const QPainterPath& shape) {
    // Gathering is charged as well, since a path can grow without being painted.
    spend(shape.elementCount());
    path_.addPath(shape);
}

bool Canvas::prepare() {
    applyClip();
    painter_.setTransform(transform());
    const int rop = state().rop2;
    // The painter keeps its mode from one shape to the next, so it is reset before the switch.
    // Modes without a case draw as a plain copy, in the colour ropColor gives.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    switch (rop) {
    case r2Nop:
        // This mode leaves the picture as it is, so callers must skip drawing on false.
        return false;
    case r2Not:
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    case r2XorPen:
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case r2MaskPen:
        painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case r2MergePen:
        painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    default:
        break;
    }
    return true;
}

QPen Canvas::pen(const QTransform& t) const {
    const Pen& p = state().pen;
    if (p.style == Pen::Null) {
        return Qt::NoPen;
    }
    QPen result(ropColor(state().rop2, p.color));
    const double scale = scaleOf(t);
    const double deviceWidth = p.width * scale;
    if (deviceWidth <= thinPen || scale == 0) {
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform. Only these thin pens
        // get dashes; wider ones are drawn solid.
        result.setWidth(0);
        static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine};
        if (p.style >= Pen::Solid && p.style <= Pen::DashDotDot) {
            // The style is used as an index, so the values from Pen::Solid to Pen::DashDotDot must
            // keep the order of this table.
            result.setStyle(dashes[p.style]);
        }
    } else {
        // The cap applies in device pixels, then the width goes back to logical units because the
        // painter scales it again: 10000 at scale 0.5 is 5000, capped to 4000, set as 8000.
        result.setWidthF(std::min(deviceWidth, widestPen) / scale);
    }
    result.setCapStyle(p.endCap == 0x100   ? Qt::SquareCap
                       : p.endCap == 0x200 ? Qt::FlatCap
                                           : Qt::RoundCap);
    result.setJoinStyle(p.join == 0x1000   ? Qt::BevelJoin
                        : p.join == 0x2000 ? Qt::MiterJoin
                                           : Qt::RoundJoin);
    return result;
}

QBrush Canvas::brush(const Brush& from, bool drawingMode) const {
    const QColor color = drawingMode ? ropColor(state().rop2, from.color) : from.color;
    switch (from.style) {
    case Brush::Null:
        return Qt::NoBrush;
    case Brush::Hatched:
        return QBrush(color, hatchStyle(from.hatch));
    case Brush::Pattern:
        if (from.monochrome && from.pattern.colorCount() == 2) {
            QImage pattern = from.pattern;
            // A monochrome pattern takes the text and background colours in force when it is
            // painted. They are set on a copy, so the brush in the state keeps its own table.
            pattern.setColorTable({state().textColor.rgb(), state().backgroundColor.rgb()});
            return QBrush(pattern);
        }
        if (!from.pattern.isNull()) {
            return QBrush(from.pattern);
        }
        return QBrush(color);
    default:
        return QBrush(color);
    }
}

void Canvas::paint(const QPainterPath& shape, bool fill, bool stroke) {
    const QTransform t = transform();
    // The control points enclose the curves and are quicker to bound than the exact outline.
    const QRectF seen = t.mapRect(shape.controlPointRect());
    // A wide pen paints around the outline, half its width on each side.
    const double reach = stroke ? penReach(t) : 0;
    qint64 work = 1 + shape.elementCount();
    // A fill or a thin line is charged for the bare bounds; a wide pen adds the bounds widened by
    // its reach, so filling and wide stroking together pay for both.
    if (fill || reach == 0) {
        work += areaWork(seen, pixelPrice(fill ? &state().brush : nullptr));
    }
    if (reach > 0) {
        work += areaWork(seen.adjusted(-reach, -reach, reach, reach), pixelPrice(nullptr));
    }
    if (stroke) {
        work += strokeWork(shape, t);
    }
    // Spending comes before the exhausted() check, so that this shape's own cost counts in it.
    spend(work);
    if (shape.isEmpty() || exhausted() || !finite(seen) || !prepare()) {
        return;
    }
    QPainterPath filled = shape;
    filled.setFillRule(state().windingFill ? Qt::WindingFill : Qt::OddEvenFill);
    if (fill) {
        const Brush& b = state().brush;
        // A hatch brush paints only its lines, so in opaque mode the gaps get the background
        // colour first.
        if (b.style == Brush::Hatched && state().opaqueBackground) {
            painter_.fillPath(filled, ropColor(state().rop2, state().backgroundColor));
        }
        painter_.fillPath(filled, brush(b));
    }
    // The outline comes after the fill, which would otherwise cover its inner half.
    if (stroke) {
        painter_.strokePath(shape, pen(t));
    }
}

void Canvas::beginPath() {
    // A path still open is thrown away, along with whatever it had gathered.
    inPath_ = true;
    path_ = QPainterPath();
}

void Canvas::abortPath() {
    inPath_ = false;
    path_ = QPainterPath();
}

void Canvas::closeFigure() {
    if (inPath_) {
        path_.closeSubpath();
    }
}

void Canvas::fillPath() {
    inPath_ = false;
    // The points were kept in logical units, so the transform, brush and clip in force now apply,
    // not those of the moment each shape was added. Clearing the path afterwards means that a
    // second call has nothing to paint.
    paint(path_, true, false);
    path_ = QPainterPath();
}

void Canvas::strokePath() {
    inPath_ = false;
    paint(path_, false, true);
    path_ = QPainterPath();
}

void Canvas::strokeAndFillPath() {
    inPath_ = false;
    paint(path_, true, true);
    path_ = QPainterPath();
}

} // namespace graphics::metafile
