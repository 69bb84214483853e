/*
 * Keeps the clip of the current device context state as an optional region in picture pixels,
 * where none means unclipped. Boxes and paths are mapped to picture pixels first, and combineClip
 * then merges the region into the state and charges for the work. The painter learns of a change
 * only when applyClip runs, so the clip can change several times between drawings. Once the
 * allowance is spent, combineClip leaves the clip as it was.
 */
#include "canvas.h"

#include "filloutline.h"
#include "regions.h"
#include "workprices.h"

#include <cmath>
#include <utility>

namespace pictures::metafile {

namespace {

// GDI's RGN_ numbers, as they arrive in the mode arguments. For any other number combineClip keeps
// the current region.
constexpr int rgnAnd = 1;
constexpr int rgnOr = 2;
constexpr int rgnXor = 3;
constexpr int rgnDiff = 4;
constexpr int rgnCopy = 5;

} // namespace

void Canvas::selectClipPath(int mode) {
    inPath_ = false;
    // The path is taken out before anything can fail, so it is used up even when the clip stays as
    // it was.
    const QPainterPath shape = std::exchange(path_, QPainterPath());
    const Qt::FillRule rule = state().windingFill ? Qt::WindingFill : Qt::OddEvenFill;
    const QTransform t = transform();
    spend(1);
    if (!isFinite(t) || exhausted()) {
        return;
    }
    const QRectF limit = QRectF(wholePicture().boundingRect());
    const auto figures = flatten(shape, t, limit, affordablePoints());
    if (!figures) {
        exhaust();
        return;
    }
    spend(double(pointCount(*figures)) * work::perPoint);
    QPainterPath visible;
    visible.setFillRule(rule);
    for (const QPolygonF& figure : clipForFill(*figures, limit)) {
        visible.addPolygon(figure);
        visible.closeSubpath();
    }
    const QPolygonF outline = visible.toFillPolygon();
    // Building the region visits every edge on every row that the outline spans,
    // and allocates as it goes: far dearer than painting those rows.
    const double rows = std::ceil(outline.boundingRect().height()) + 1;
    // Charged before the region is built: an outline of 1,000 points that is 500 pixels high costs
    // 1,000 times 501, or 501,000 units.
    spend(double(outline.size()) * rows);
    if (!exhausted()) {
        combineClip(QRegion(outline.toPolygon(), rule), mode);
    }
}

// Stands in for the clip when there is none. It reaches one pixel past each edge: a picture of 100
// by 50 gives 102 by 52, starting at -1, -1.
QRegion Canvas::wholePicture() const {
    return QRegion(target_.rect().adjusted(-1, -1, 1, 1));
}

// Under a rotation this is the upright box around the mapped one. A mapping that is not finite
// gives an empty region, with which intersectClip leaves nothing to draw on and excludeClip takes
// nothing away.
QRegion Canvas::toPictureRegion(const QRectF& box) const {
    const QRectF mapped = transform().mapRect(box.normalized());
    if (!finite(mapped)) {
        return {};
    }
    const QRectF limited = mapped.intersected(QRectF(wholePicture().boundingRect()));
    return QRegion(limited.toRect());
}

void Canvas::intersectClip(const QRectF& box) {
    combineClip(toPictureRegion(box), rgnAnd);
}

void Canvas::excludeClip(const QRectF& box) {
    combineClip(toPictureRegion(box), rgnDiff);
}

void Canvas::selectClip(const std::optional<QRegion>& region, int mode) {
    // No region lifts the clip when copied. A region that is present but empty is another matter:
    // copied, it lets nothing through.
    if (!region) {
        if (mode == rgnCopy) {
            state().clip.reset();
        }
        return;
    }
    combineClip(*region, mode);
}

QRegion Canvas::pictureRegion(const std::vector<QRectF>& rects, const QTransform& t) {
    const double count = double(rects.size());
    // The price grows as sorting does: 1,023 rectangles count as 1,023 times 10 before the
    // division, and an empty list costs 1.
    spend(1 + count * std::log2(count + 1) / work::regionRectanglesPerUnit);
    if (exhausted() || !isFinite(t)) {
        return {};
    }
    // Far beyond the picture, though an offset may still bring them in.
    const QRectF limit(-1e6, -1e6, 2e6, 2e6);
    std::vector<QRect> mapped;
    mapped.reserve(rects.size());
    for (const QRectF& r : rects) {
        mapped.push_back(t.mapRect(r).intersected(limit).toRect());
    }
    const auto region = regionOfRects(mapped, 2 * qint64(mostClipRectangles));
    if (!region) {
        exhaust();
        return {};
    }
    return *region;
}

void Canvas::combineClip(const QRegion& region, int mode) {
    std::optional<QRegion>& clip = state().clip;
    const QRegion current = clip.value_or(wholePicture());
    // Combining regions walks all their rectangles, and makes at most as
    // many as the bound: far more than a picture's clip needs is not made.
    spend(1 + double(current.rectCount() + region.rectCount()) / work::regionRectanglesPerUnit);
    // A copy combines nothing, so only the count of its result is checked, further down. For the
    // other modes a bound above 200,000 ends the drawing before the region is made.
    if (mode != rgnCopy && combinationBound(current, region) > 2 * qint64(mostClipRectangles)) {
        exhaust();
    }
    if (exhausted()) {
        return;
    }
    QRegion combined = current;
    switch (mode) {
    case rgnAnd:
        combined = current.intersected(region);
        break;
    case rgnOr:
        combined = current.united(region);
        break;
    case rgnXor:
        combined = current.xored(region);
        break;
    case rgnDiff:
        combined = current.subtracted(region);
        break;
    case rgnCopy:
        combined = region;
        break;
    default:
        break;
    }
    // What was made costs as much again; Qt's painter cannot clip to a region
    // of far more rectangles than a picture needs.
    spend(double(combined.rectCount()) / work::regionRectanglesPerUnit);
    if (combined.rectCount() > mostClipRectangles) {
        exhaust();
        return;
    }
    clip = std::move(combined);
}

void Canvas::offsetClip(QPointF by) {
    std::optional<QRegion>& clip = state().clip;
    if (!clip) {
        return;
    }
    // Moving a region copies its rectangles.
    spend(double(clip->rectCount()) / work::regionRectanglesPerUnit);
    const QTransform t = transform();
    // The offset is a distance, so the mapped origin is taken off to cancel the translation. With
    // scale 2 and translation 30, an offset of 5 maps to 40 and the origin to 30, which moves the
    // clip by 10 pixels.
    const QPointF delta = t.map(by) - t.map(QPointF(0, 0));
    if (std::isfinite(delta.x()) && std::isfinite(delta.y()) && std::abs(delta.x()) < 1e6 &&
        std::abs(delta.y()) < 1e6) {
        clip->translate(delta.toPoint());
    }
}

void Canvas::applyClip() {
    const std::optional<QRegion>& clip = state().clip;
    // The flag is needed beside the comparison: appliedClip_ starts out equal to no clip, and
    // text() clears the flag after narrowing the painter's clip itself.
    if (clipApplied_ && clip == appliedClip_) {
        return;
    }
    // The region is in picture pixels, and the painter would map it by whatever transform the last
    // drawing left. The early return above keeps that transform, so callers set their own
    // afterwards.
    painter_.resetTransform();
    if (clip) {
        painter_.setClipRegion(*clip);
    } else {
        painter_.setClipping(false);
    }
    appliedClip_ = clip;
    clipApplied_ = true;
}

} // namespace pictures::metafile
