/*
 * Draws the lines, shapes and paths of a metafile onto an image within a limited allowance of
 * work. The drawing calls build a QPainterPath in logical coordinates and, mostly through
 * emitShape, either add it to the open path or hand it to paint. There it is mapped to picture
 * pixels, flattened, cut to the visible area and paid for before drawInDrawingMode puts it on the
 * image. Pen, brush, clip, drawing mode and current position are read from the device context's
 * state at each call. A path is recorded after beginPath and painted by one of the three path
 * calls at the end, which also empty it.
 */
#include "canvas.h"

#include "filloutline.h"
#include "strokeoutline.h"
#include "workprices.h"

#include <algorithm>
#include <cmath>

namespace pictures::metafile {

namespace {

// Drawing modes (SetROP2) that force a colour; the others that do not keep
// the picture as it is combine with it pixel by pixel.
constexpr int r2Black = 1;
constexpr int r2NotCopyPen = 4;
constexpr int r2White = 16;
// Pens wider than the largest picture only cost time.
constexpr double widestPen = 2.0 * 2000;
// Pens up to this width, in device pixels, are drawn one pixel wide.
constexpr double thinPen = 1.5;

// The close flag is a bit added to another type: 3 is a line whose end closes the figure. Since 6
// contains the bits of both 2 and 4, types are compared whole once this flag is masked off.
constexpr int ptCloseFigure = 1;
constexpr int ptLineTo = 2;
constexpr int ptBezierTo = 4;
constexpr int ptMoveTo = 6;

// The geometric mean of the two scales: 2 across and 8 down give 4. The absolute value keeps a
// mirroring transform from yielding the root of a negative number.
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
    // Dividing by the radii turns the ellipse into a circle: in a box of 200 x 100, a point 100
    // right of and 50 above the centre lies at 45 degrees. The floor keeps a flat box from
    // dividing by zero.
    const double rx = std::max(std::abs(box.width()) / 2, 1e-9);
    const double ry = std::max(std::abs(box.height()) / 2, 1e-9);
    return std::atan2(-(radial.y() - c.y()) / ry, (radial.x() - c.x()) / rx) * 180.0 / M_PI;
}

// Modes without a forced colour get theirs back unchanged. Inverting (200, 10, 0) gives (55, 245,
// 255).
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

} // namespace

bool Canvas::finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

// The painter is opened on the image here, so the image must outlive the canvas.
Canvas::Canvas(QImage& target, const QTransform& toPicture, QSizeF pixelsPerMm, qint64 allowance)
    : target_(target), painter_(&target), toPicture_(toPicture), pixelsPerMm_(pixelsPerMm),
      allowance_(allowance) {}

QTransform Canvas::transform() const {
    const DcState& s = dc_.state();
    // Qt applies the leftmost factor first: world, then mapping to the device, then device to
    // picture. Swapping factors would scale the offsets wrongly.
    return s.world * s.mapping.toDevice(pixelsPerMm_) * toPicture_;
}

QRectF Canvas::drawableArea() const {
    QRectF area(target_.rect());
    if (const std::optional<QRegion>& clip = state().clip) {
        // This is the bounding box of the clip, which may be larger than the region: enough to
        // discard and price shapes, not to clip them exactly.
        area = area.intersected(QRectF(clip->boundingRect()));
    }
    return area;
}

qsizetype Canvas::affordablePoints() const {
    const double left = (double(allowance_) - work_) / work::perPoint;
    // The cap keeps the conversion to an integer in range. One is added to the whole points left,
    // so 2.7 gives 3 and exactly 0 still gives 1; an overspent allowance gives 0.
    return left < 0 ? 0 : qsizetype(std::min(left, 1e9)) + 1;
}

double Canvas::areaWork(const QRectF& pictureRect, double pixelPrice) const {
    if (!finite(pictureRect)) {
        return 0;
    }
    // Just the part on the picture is priced, so a huge rectangle costs no more than the picture
    // it covers.
    const QRectF seen = pictureRect.normalized().intersected(QRectF(target_.rect()));
    if (seen.isEmpty()) {
        return 0;
    }
    // Painting through a clip walks its rectangles.
    const std::optional<QRegion>& clip = state().clip;
    const double clipping = clip ? clip->rectCount() / work::regionRectanglesPerUnit : 0;
    const double pixels = seen.width() * seen.height() / work::pixelsPerUnit * pixelPrice;
    return pixels + seen.height() * work::perRow + clipping;
}

// The factors multiply: a patterned brush in a mode that mixes with the picture pays both.
double Canvas::pixelPrice(const Brush* with, bool drawingMode) const {
    double price = 1;
    if (with && (with->style == Brush::Pattern || with->style == Brush::Hatched)) {
        price *= work::patternPrice;
    }
    if (drawingMode && RasterOperation::ofDrawingMode(state().rop2).usesDestination()) {
        price *= work::combinedPrice;
    }
    return price;
}

// Zero stands for a thin pen, and callers branch on it. A pen 3 units wide gives 0 at scale 0.5,
// since 1.5 is not above the limit, and 3 at scale 1.
double Canvas::penWidth(const QTransform& t) const {
    const Pen& p = state().pen;
    const double deviceWidth = std::min(p.width * scaleOf(t), widestPen);
    return deviceWidth > thinPen ? deviceWidth : 0;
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
    // Inside a path the points extend the current figure, so that closeFigure closes the whole of
    // it; adding them as a separate shape would begin a new figure.
    if (inPath_) {
        // A moveTo made before beginPath is not in the path, and Qt would start an empty path at
        // (0, 0).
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
    // The polygons share one shape so that the fill rule works across them: with the odd-even
    // rule, a polygon inside another leaves a hole.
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
    // One start point, then three points a curve. Leftovers are dropped: 9 points make two curves
    // and the last two go unused.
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
    // The end of the last complete curve: with 8 points the loop stops at i = 6 and the position
    // becomes points[5].
    state().position = points[i - 1];
    if (inPath_) {
        if (path_.elementCount() == 0) {
            // The start comes from the shape because the current position has already moved to the
            // end of the curves.
            path_.moveTo(shape.elementAt(0));
        }
        path_.connectPath(shape);
    } else {
        paint(shape, false, true);
    }
}

void Canvas::polyDraw(const QPolygonF& points, const std::vector<quint8>& types) {
    QPainterPath shape(state().position);
    const qsizetype count =
        std::min<qsizetype>(points.size(), static_cast<qsizetype>(types.size()));
    for (qsizetype i = 0; i < count; ++i) {
        // The types 6, 2, 4, 4, 5 make a move, a line and one curve of the last three points; the
        // loop then stands on the 5, whose flag closes the figure. A curve short of points adds
        // nothing, but the position still advances.
        const int type = types[static_cast<size_t>(i)] & ~ptCloseFigure;
        if (type == ptMoveTo) {
            shape.moveTo(points[i]);
        } else if (type == ptLineTo) {
            shape.lineTo(points[i]);
        } else if (type == ptBezierTo && i + 2 < count) {
            shape.cubicTo(points[i], points[i + 1], points[i + 2]);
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
    // Boxes may come with their corners swapped, hence a negative width or height, which
    // normalizing removes.
    shape.addRect(box.normalized());
    emitShape(shape, true, true);
}

void Canvas::roundRect(const QRectF& box, QSizeF corner) {
    QPainterPath shape;
    // The corner size is that of a whole ellipse, while Qt takes radii, hence the halves.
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
    // Both branches bring the sweep into one turn of the wanted sign. From 90 to 0 degrees is -90
    // clockwise but 270 counter-clockwise. Equal angles mean the full ellipse, not an empty arc.
    if (clockwise) {
        sweep = -std::fmod(std::fmod(-sweep, 360.0) + 360.0, 360.0);
        sweep = sweep == 0 ? -360 : sweep;
    } else {
        sweep = std::fmod(std::fmod(sweep, 360.0) + 360.0, 360.0);
        sweep = sweep == 0 ? 360 : sweep;
    }
    QPainterPath shape;
    // Starting at the centre makes arcTo draw the first radius and closeSubpath the second.
    if (kind == ArcKind::Pie) {
        shape.moveTo(r.center());
        shape.arcTo(r, from, sweep);
        shape.closeSubpath();
    } else {
        shape.arcMoveTo(r, from);
        if (kind == ArcKind::ArcTo) {
            // ArcTo replaces the bare start with a line from the current position to the beginning
            // of the arc, and leaves the position at the arc's end.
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
    // The angles go to Qt as given; unlike in arc, the state's arc direction plays no part.
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath shape(state().position);
    QPainterPath arcStart;
    arcStart.arcMoveTo(box, startDegrees);
    shape.lineTo(arcStart.currentPosition());
    // The sweep is held to two turns either way: 1000 degrees become 720.
    shape.arcTo(box, startDegrees, std::clamp(sweepDegrees, -720.0, 720.0));
    state().position = shape.currentPosition();
    emitShape(shape, false, true);
}

void Canvas::setPixel(QPointF at, const QColor& color) {
    // Charged before the tests, so pixels that fall outside the picture also use up the allowance.
    spend(1);
    const QTransform t = transform();
    if (inPath_ || exhausted() || !isFinite(t)) {
        return;
    }
    const QPointF p = t.map(at);
    if (!drawableArea().contains(p)) {
        return;
    }
    const QRect pixel(p.toPoint(), QSize(1, 1));
    drawInDrawingMode(pixel, [&](QPainter& painter) { painter.fillRect(pixel, color); });
}

// While a path is open, fill and stroke are ignored here: the call that later paints the path
// decides them.
void Canvas::emitShape(const QPainterPath& shape, bool fill, bool stroke) {
    if (inPath_) {
        addToPath(shape);
    } else {
        paint(shape, fill, stroke);
    }
}

void Canvas::addToPath(const QPainterPath& shape) {
    // Recording has its own charge, so a path that is built and then dropped is not free; painting
    // it charges again for the flattened points.
    spend(shape.elementCount() * work::perPoint);
    path_.addPath(shape);
}

// The callback gets its painter as an argument and must draw through that one, not assume it is
// painter_. The bounds must enclose whatever it paints, as the mixing modes are given just that
// rectangle.
void Canvas::drawInDrawingMode(const QRect& bounds, const std::function<void(QPainter&)>& draw) {
    const RasterOperation rop = RasterOperation::ofDrawingMode(state().rop2);
    if (rop.leavesDestination() || bounds.isEmpty()) {
        return;
    }
    if (rop.usesDestination()) {
        combine(bounds, rop, {draw, {}, {}}, bounds.height());
        return;
    }
    // The pen or brush as it is, or in the colour the mode forces.
    applyClip();
    // Shapes arrive already mapped to picture pixels; a transform left on the painter would map
    // them twice.
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    draw(painter_);
}

QPen Canvas::pen(double width) const {
    const Pen& p = state().pen;
    if (p.style == Pen::Null) {
        return Qt::NoPen;
    }
    QPen result(ropColor(state().rop2, p.color));
    // Qt draws a pen of width 0 one pixel wide. Dashes are set on this branch alone, so a wide pen
    // is solid whatever its style.
    if (width == 0) {
        result.setWidth(0);
        static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine};
        // The test keeps the index inside the table, whose entries must follow the order of Pen's
        // styles.
        if (p.style >= Pen::Solid && p.style <= Pen::DashDotDot) {
            result.setStyle(dashes[p.style]);
        }
    } else {
        result.setWidthF(width);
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
    QBrush result;
    switch (from.style) {
    case Brush::Null:
        return Qt::NoBrush;
    case Brush::Hatched:
        result = QBrush(color, hatchStyle(from.hatch));
        break;
    case Brush::Pattern:
        if (from.monochrome && from.pattern.colorCount() == 2) {
            // A two-colour pattern takes the text and background colours in force at painting, so
            // one brush can look different from one shape to the next. The table is changed on a
            // copy, leaving the brush's own image as it was.
            QImage pattern = from.pattern;
            pattern.setColorTable({state().textColor.rgb(), state().backgroundColor.rgb()});
            result = QBrush(pattern);
        } else if (!from.pattern.isNull()) {
            result = QBrush(from.pattern);
        } else {
            return QBrush(color);
        }
        break;
    default:
        return QBrush(color);
    }
    // Patterns are laid on device pixels, whatever the mapping.
    const double scale = scaleOf(toPicture_);
    // If the picture is half the device's size, a pattern 8 pixels wide covers 4 picture pixels.
    result.setTransform(QTransform::fromScale(scale, scale));
    return result;
}

// The shape is cut to what can be seen and priced by the pixels it can
// paint there before anything is drawn; Qt is given only what was paid for,
// a wide pen's outline in short pieces.
void Canvas::paint(const QPainterPath& shape, bool fill, bool stroke) {
    const QTransform t = transform();
    if (shape.isEmpty() || exhausted() || !isFinite(t)) {
        return;
    }
    const DcState& s = state();
    const bool stroking = stroke && s.pen.style != Pen::Null;
    const bool filling = fill && s.brush.style != Brush::Null;
    if (!stroking && !filling) {
        return;
    }
    const double width = stroking ? penWidth(t) : 0;
    const bool mitred = s.pen.join == 0x2000;
    // How far from its outline a pen can paint: a mitred corner reaches out
    // to twice the width.
    const double reach = (mitred ? 2 : 1) * width + 1;
    const QRectF area = drawableArea();
    // Widened by the reach, so that a line running just outside the area still shows its edge: by
    // 21 pixels for a mitred pen 10 wide, by 11 for another.
    const QRectF seen = area.adjusted(-reach, -reach, reach, reach);
    const auto figures = flatten(shape, t, seen, affordablePoints());
    if (!figures) {
        exhaust(); // more points than the file can pay for
        return;
    }
    // The points are paid for first, since the clipping and pricing below work through them.
    spend(double(pointCount(*figures)) * work::perPoint);

    double cost = 0;
    QRectF bounds;
    Figures polygons;
    if (filling) {
        // Just the fill uses these clipped polygons. The pen works from the figures themselves, so
        // that edges made by clipping are not stroked as outlines.
        polygons = clipForFill(*figures, area.adjusted(-1, -1, 1, 1));
        for (const QPolygonF& p : polygons) {
            bounds |= p.boundingRect();
        }
        cost += areaWork(bounds, pixelPrice(&s.brush)) +
                edgePairs(polygons, bounds) / work::edgePairsPerUnit;
    }
    std::vector<StrokeRun> runs;
    if (stroking) {
        runs = visibleRuns(*figures, seen);
        QRectF lines;
        for (const StrokeRun& run : runs) {
            lines |= run.points.boundingRect();
        }
        // Without this test, widening an empty rectangle would add a square around (0, 0) to the
        // bounds. For real lines, the extra pixel in the reach keeps a horizontal hairline from
        // having bounds of no height.
        if (!runs.empty()) {
            bounds |= lines.adjusted(-reach, -reach, reach, reach);
        }
        const double price = pixelPrice(nullptr);
        // A thin line costs by its length; a wide one by the pixels it covers, its segments and
        // the pairs of edges in its outline.
        if (width == 0) {
            double length = 0;
            for (const StrokeRun& run : runs) {
                length += runLength(run);
            }
            cost += length / work::thinLinePixelsPerUnit * price;
        } else {
            cost += strokePixels(runs, width, mitred, area) / work::pixelsPerUnit * price +
                    double(segmentCount(runs)) * work::perWideSegment +
                    strokeEdgePairs(runs, segmentsPerStroke, width, area) / work::edgePairsPerUnit;
        }
    }
    // Fill and outline are paid together: if that exhausts the allowance, neither is drawn.
    spend(cost);
    if (exhausted()) {
        return;
    }
    const QPen outline = pen(width);
    drawInDrawingMode(bounds.intersected(area).toAlignedRect(), [&](QPainter& painter) {
        if (!polygons.empty()) {
            QPainterPath filled;
            filled.setFillRule(s.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
            for (const QPolygonF& p : polygons) {
                filled.addPolygon(p);
                filled.closeSubpath();
            }
            // A hatch leaves gaps between its lines, so an opaque background is laid under it
            // first.
            if (s.brush.style == Brush::Hatched && s.opaqueBackground) {
                painter.fillPath(filled, ropColor(s.rop2, s.backgroundColor));
            }
            painter.fillPath(filled, brush(s.brush));
        }
        // The outline follows the fill so that it stays on top of it.
        for (const StrokeRun& run : runs) {
            // A thin pen is walked pixel by pixel at any length, its dashes
            // going on from where the stretch starts along its figure.
            QPen runPen = outline;
            if (width == 0) {
                runPen.setDashOffset(run.start);
            }
            for (const StrokePiece& piece :
                 strokePieces(run, width == 0 ? int(run.points.size()) : segmentsPerStroke)) {
                QPainterPath line;
                line.addPolygon(piece.points);
                // Closing gives the ends a join; left open, they would each get a cap.
                if (piece.closed) {
                    line.closeSubpath();
                }
                painter.strokePath(line, runPen);
            }
        }
    });
}

// Starting a path discards whatever an earlier one held.
void Canvas::beginPath() {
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
    // The path is mapped and painted with the transform, brush and clip in force at this call. It
    // is then emptied, so painting it a second time draws nothing.
    inPath_ = false;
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
    // A single call flattens the path and pays for its points once, where filling and then
    // stroking would do so twice.
    paint(path_, true, true);
    path_ = QPainterPath();
}

} // namespace pictures::metafile
