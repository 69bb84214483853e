/*
 * Draws blits, region fills and shaded shapes on the picture. The methods that paint charge their
 * work first and give up once it is exhausted, then set clip, transform and composition mode on
 * the shared painter. A blit whose operation has a composition mode goes straight to the painter;
 * one without is worked out pixel by pixel in layers, band by band, and the result drawn over the
 * picture. Blits take logical units, regions picture pixels, so the region methods reset the
 * transform.
 */
#include "canvas.h"

#include "rasteroperation.h"

#include <QLinearGradient>

#include <algorithm>
#include <memory>

namespace graphics::metafile {

bool Canvas::affordImage(qint64 pixels) {
    // A bitmap of a million pixels costs 1 + 4000 units, so about 25 million pixels use up the
    // whole limit.
    spend(1 + pixels / 250);
    return !exhausted();
}

void Canvas::prepareBlit() {
    // The clip goes first, because applyClip may reset the transform.
    applyClip();
    painter_.setTransform(transform());
}

double Canvas::blitPrice(const RasterOperation& rop) const {
    const auto mode = rop.composition();
    if (!mode) {
        return pixelByPixelPrice;
    }
    return *mode == QPainter::CompositionMode_SourceOver ? 1 : rasterOpPrice;
}

void Canvas::patBlt(const QRectF& box, quint32 code) {
    const QRectF seen = transform().mapRect(box);
    const RasterOperation rop(code);
    spend(1 + areaWork(seen, blitPrice(rop) * pixelPrice(&state().brush, false)));
    // An operation that needs a source ends here, since this method has none to give. What passes
    // must have a composition mode, as it is dereferenced below without a test.
    if (rop.leavesDestination() || rop.usesSource() || exhausted() || !finite(seen)) {
        return;
    }
    prepareBlit();
    painter_.setCompositionMode(*rop.composition());
    QPainterPath shape;
    shape.addRect(box.normalized());
    painter_.fillPath(shape, brush(state().brush, false));
}

void Canvas::bitmap(const QRectF& box, const QImage& image, const QRectF& source, quint32 code) {
    const RasterOperation rop(code);
    if (!rop.usesSource()) {
        patBlt(box, code); // the bitmap is not needed
        return;
    }
    // A source without width or height would divide by zero in the placement.
    if (image.isNull() || source.width() == 0 || source.height() == 0) {
        return;
    }
    // Maps a rectangle of the source's size at the origin onto the box. A 100 by 50 source in a
    // 200 by 50 box at (10, 20) is scaled by 2 and 1, so its corner (100, 50) lands on (210, 70).
    // A negative box width or height mirrors the image.
    const QTransform placement(box.width() / source.width(), 0, 0, box.height() / source.height(),
                               box.x(), box.y());
    const QTransform t = placement * transform();
    // The bitmap's own pixels were paid for as it was decoded.
    spend(1 +
          areaWork(t.mapRect(QRectF(QPointF(0, 0), source.size())), imagePrice * blitPrice(rop)));
    if (exhausted()) {
        return;
    }
    const auto mode = rop.composition();
    if (!mode) {
        combineThree(code, box, t, image, source);
        return;
    }
    prepareBlit();
    // Replaces the transform that prepareBlit set, as the image is drawn in source units, not
    // logical ones.
    painter_.setTransform(t);
    painter_.setCompositionMode(*mode);
    painter_.drawImage(QRectF(QPointF(0, 0), source.size()), image, source);
}

// Draws the source and the pattern apart over the blit's pixels, then
// combines them with what is there by the operation's definition. Band by
// band, so that the layers take a few megabytes whatever the blit's size.
void Canvas::combineThree(quint32 code, const QRectF& box, const QTransform& placement,
                          const QImage& image, const QRectF& source) {
    const QRect area = placement.mapRect(QRectF(QPointF(0, 0), source.size()))
                           .toAlignedRect()
                           .intersected(target_.rect());
    constexpr int bandRows = 128;
    // QRect's bottom() is the last row inside, hence the + 1: 300 rows from 0 give bands of 128,
    // 128 and 44. An area outside the picture is empty and gives no band.
    for (int top = area.top(); top <= area.bottom(); top += bandRows) {
        combineThreeInBand(
            code, box, placement, image, source,
            QRect(area.left(), top, area.width(), std::min(bandRows, area.bottom() + 1 - top)));
    }
}

void Canvas::combineThreeInBand(quint32 code, const QRectF& box, const QTransform& placement,
                                const QImage& image, const QRectF& source, const QRect& band) {
    QImage sourceLayer(band.size(), QImage::Format_ARGB32_Premultiplied);
    sourceLayer.fill(Qt::transparent);
    QImage patternLayer = sourceLayer.copy();
    QImage covered = sourceLayer.copy();
    const QTransform toLayer = QTransform::fromTranslate(-band.x(), -band.y());
    // Paints on a layer as if it were the picture, with clip and transform shifted by the band's
    // corner. The painter is a temporary at each call, so it has finished before the layer is
    // read.
    auto layerPainter = [&](QImage& layer, const QTransform& t) {
        auto painter = std::make_unique<QPainter>(&layer);
        if (state().clip) {
            painter->setClipRegion(state().clip->translated(-band.topLeft()));
        }
        painter->setTransform(t * toLayer);
        return painter;
    };
    layerPainter(sourceLayer, placement)
        ->drawImage(QRectF(QPointF(0, 0), source.size()), image, source);
    layerPainter(patternLayer, transform())->fillRect(box, brush(state().brush, false));
    // Marks the pixels that the box covers within the clip; the loop below reads this mask and
    // overwrites it with the result.
    layerPainter(covered, transform())->fillRect(box, Qt::white);

    const RasterOperation rop(code);
    const QImage& destination = target_;
    QImage& result = covered;
    for (int y = 0; y < band.height(); ++y) {
        // Read as 32-bit pixels straight from the picture, so the target must have such a format.
        const auto* d =
            reinterpret_cast<const QRgb*>(destination.constScanLine(band.y() + y)) + band.x();
        const auto* s = reinterpret_cast<const QRgb*>(sourceLayer.constScanLine(y));
        const auto* p = reinterpret_cast<const QRgb*>(patternLayer.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < band.width(); ++x) {
            // Pixels less than half covered become transparent and leave the picture alone. The
            // others are made opaque, whatever the bitwise operation did to their alpha.
            out[x] = qAlpha(out[x]) < 128 ? 0 : 0xFF000000 | rop.apply(p[x], s[x], d[x]);
        }
    }
    applyClip();
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.drawImage(band.topLeft(), result);
}

void Canvas::fillRegion(const QRegion& picturePixels, const Brush& with) {
    spend(1 + picturePixels.rectCount() +
          areaWork(picturePixels.boundingRect(), pixelPrice(&with)));
    if (exhausted() || !prepare()) {
        return;
    }
    painter_.resetTransform();
    for (const QRect& r : picturePixels) {
        painter_.fillRect(r, brush(with));
    }
}

void Canvas::invertRegion(const QRegion& picturePixels) {
    spend(1 + picturePixels.rectCount() + areaWork(picturePixels.boundingRect(), rasterOpPrice));
    if (exhausted()) {
        return;
    }
    applyClip();
    painter_.resetTransform();
    // This mode ignores the source colour, so the black below is arbitrary. The brush and the
    // drawing mode play no part.
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : picturePixels) {
        painter_.fillRect(r, Qt::black);
    }
}

void Canvas::frameRegion(const QRegion& picturePixels, const Brush& with, QSize thickness) {
    // A shift by the picture's size plus its margin already leaves no inner part of a region
    // within the picture, so larger values change nothing and are capped before translating.
    const int w = std::min(thickness.width(), target_.width() + 2);
    const int h = std::min(thickness.height(), target_.height() + 2);
    // A pixel is inner when the pixels w to both sides and h above and below are in the region
    // too. For a 10 by 10 square and a thickness of 2 by 1, columns 2 to 7 and rows 1 to 8 are
    // inner, and the other 52 pixels are painted.
    const QRegion inner = picturePixels.intersected(picturePixels.translated(w, 0))
                              .intersected(picturePixels.translated(-w, 0))
                              .intersected(picturePixels.translated(0, h))
                              .intersected(picturePixels.translated(0, -h));
    fillRegion(picturePixels.subtracted(inner), with);
}

void Canvas::shade(const QPolygonF& shape, const QColor& from, const QColor& to, bool vertical) {
    QPainterPath area;
    area.addPolygon(shape);
    area.closeSubpath();
    const QTransform t = transform();
    spend(1 + shape.size() + areaWork(t.mapRect(area.controlPointRect()), pixelPrice(nullptr)));
    // While a path is being recorded the shape is neither painted nor added to the path, though
    // its work is charged.
    if (inPath_ || exhausted() || !prepare()) {
        return;
    }
    if (!to.isValid()) {
        painter_.fillPath(area, from);
        return;
    }
    // The polygon has no curves, so its control points give its exact bounds, and the two colours
    // fall on opposite edges.
    const QRectF box = area.controlPointRect();
    QLinearGradient gradient(box.topLeft(), vertical ? box.bottomLeft() : box.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter_.fillPath(area, gradient);
}

} // namespace graphics::metafile
