/*
 * Keeps the clip as an optional region of picture pixels in the current state. Boxes and paths
 * arrive in logical units, are mapped and cut to the picture, and end in combineClip, which
 * charges the work and stores the result. The painter learns of a change when applyClip runs, so
 * drawing code must call that before it paints.
 */
#include "canvas.h"

#include "polygonclip.h"

#include <cmath>

namespace graphics::metafile {

namespace {

constexpr int rgnAnd = 1;
constexpr int rgnOr = 2;
constexpr int rgnXor = 3;
constexpr int rgnDiff = 4;
constexpr int rgnCopy = 5;

} // namespace

void Canvas::selectClipPath(int mode) {
    inPath_ = false;
    QPainterPath shape = path_;
    shape.setFillRule(state().windingFill ? Qt::WindingFill : Qt::OddEvenFill);
    const QRectF limit = QRectF(wholePicture().boundingRect());
    QPainterPath visible;
    visible.setFillRule(shape.fillRule());
    // Cut while still in floating point: toPolygon() below rounds to int, which far coordinates
    // would not fit.
    for (const QPolygonF& figure : shape.toSubpathPolygons(transform())) {
        visible.addPolygon(clipPolygonToRect(figure, limit));
        visible.closeSubpath();
    }
    const QPolygonF outline = visible.toFillPolygon();
    // Building the region visits every edge on every row that the outline spans,
    // and allocates as it goes: far dearer than painting those rows.
    const qint64 rows = qint64(std::ceil(outline.boundingRect().height())) + 1;
    // An outline of 1000 points and 500 rows high costs 1 + 1000 * 501 = 501001, past the limit:
    // the old clip then stays, but the path is used up all the same.
    spend(1 + outline.size() * rows);
    if (!exhausted()) {
        combineClip(QRegion(outline.toPolygon(), shape.fillRule()), mode);
    }
    path_ = QPainterPath();
}

QRegion Canvas::wholePicture() const {
    return QRegion(target_.rect().adjusted(-1, -1, 1, 1));
}

QRegion Canvas::toPictureRegion(const QRectF& box) const {
    const QRectF mapped = transform().mapRect(box.normalized());
    if (!finite(mapped)) {
        // With an empty region intersectClip leaves nothing to draw on, while excludeClip takes
        // nothing away.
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
    if (!region) {
        if (mode == rgnCopy) {
            state().clip.reset();
        }
        return;
    }
    combineClip(*region, mode);
}

void Canvas::combineClip(const QRegion& region, int mode) {
    std::optional<QRegion>& clip = state().clip;
    // Without a clip the whole picture stands in, so that xor and difference have something to
    // work on.
    const QRegion current = clip.value_or(wholePicture());
    // Combining regions walks all their rectangles.
    spend(1 + (current.rectCount() + region.rectCount()) / 16);
    if (exhausted()) {
        return;
    }
    switch (mode) {
    case rgnAnd:
        clip = current.intersected(region);
        break;
    case rgnOr:
        clip = current.united(region);
        break;
    case rgnXor:
        clip = current.xored(region);
        break;
    case rgnDiff:
        clip = current.subtracted(region);
        break;
    case rgnCopy:
        clip = region;
        break;
    default:
        break;
    }
}

void Canvas::offsetClip(QPointF by) {
    std::optional<QRegion>& clip = state().clip;
    if (!clip) {
        return;
    }
    const QTransform t = transform();
    // Subtracting the mapped origin drops the translation: at a scale of 2, an offset of 10 units
    // moves the clip 20 pixels.
    const QPointF delta = t.map(by) - t.map(QPointF(0, 0));
    if (std::isfinite(delta.x()) && std::isfinite(delta.y()) && std::abs(delta.x()) < 1e6 &&
        std::abs(delta.y()) < 1e6) {
        clip->translate(delta.toPoint());
    }
}

void Canvas::applyClip() {
    const std::optional<QRegion>& clip = state().clip;
    // Without clipApplied_, a first call with no clip would match the unset appliedClip_.
    if (clipApplied_ && clip == appliedClip_) {
        return;
    }
    // The region is in picture pixels already, and the painter would map it through its transform.
    painter_.resetTransform();
    if (clip) {
        painter_.setClipRegion(*clip);
    } else {
        painter_.setClipping(false);
    }
    appliedClip_ = clip;
    clipApplied_ = true;
}

} // namespace graphics::metafile
