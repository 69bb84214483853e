/*
 * Draws blits, region fills and shaded shapes. Blits and shades are first cut down to the part of
 * the picture that can still be painted, and each drawing is paid for before its pixels are
 * touched. A blit whose operation Qt's painter can do goes straight to the painter; other blits,
 * and inversion, go through combine, which works the result out pixel by pixel from separate
 * layers. Region fills and shades go through the drawing mode instead.
 */
#include "canvas.h"

#include "polygonclip.h"
#include "rasteroperation.h"
#include "workprices.h"

#include <QLinearGradient>

#include <algorithm>

namespace pictures::metafile {

namespace {

// Blits combined pixel by pixel are combined in bands of so many rows, so that
// their layers take a few megabytes whatever their size.
constexpr int blitBandRows = 128;

// GDI's R2_NOT, the drawing mode that inverts what is there.
constexpr int r2Not = 6;

QPainterPath pathOf(const QPolygonF& polygon) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

} // namespace

bool Canvas::affordImage(qint64 pixels) {
    spend(1 + double(pixels) / work::decodedPixelsPerUnit);
    return !exhausted();
}

double Canvas::blitPrice(const RasterOperation& rop) {
    // This is the same test by which patBlt and bitmap choose combine. The two must stay in step,
    // or a blit is charged for the wrong way of drawing.
    return rop.usesDestination() || !rop.composition() ? work::combinedPrice : 1;
}

void Canvas::patBlt(const QRectF& box, quint32 code) {
    const RasterOperation rop(code);
    const QTransform t = transform();
    if (!isFinite(t)) {
        spend(1);
        return;
    }
    // The box is mapped as a polygon, so it keeps its shape under a rotation. The margin of one
    // pixel puts the edges made by the cut outside the drawable area.
    const QPolygonF covered = clipPolygonToRect(t.map(QPolygonF(box.normalized())),
                                                drawableArea().adjusted(-1, -1, 1, 1));
    const QRectF bounds = covered.boundingRect();
    spend(1 + areaWork(bounds, blitPrice(rop) * pixelPrice(&state().brush, false)));
    // A blit that paints nothing has still been charged by now. Fewer than three points means that
    // none of the box is in view.
    if (rop.leavesDestination() || rop.usesSource() || exhausted() || covered.size() < 3) {
        return;
    }
    const QPainterPath shape = pathOf(covered);
    // A blit has its own raster operation, so the brush is taken without the colours that SetROP2
    // would force on it.
    const QBrush pattern = brush(state().brush, false);
    if (rop.usesDestination() || !rop.composition()) {
        // The white cover marks the whole box as touched. Without it, pixels that the brush leaves
        // transparent, such as the gaps of a hatch, would keep the picture instead of entering the
        // operation as 0.
        combine(bounds.toAlignedRect(), rop,
                {[&](QPainter& p) { p.fillPath(shape, pattern); },
                 {},
                 [&](QPainter& p) { p.fillPath(shape, Qt::white); }},
                blitBandRows);
        return;
    }
    applyClip();
    painter_.resetTransform();
    // The mode stays on the painter afterwards, which is why combine sets SourceOver for itself.
    painter_.setCompositionMode(*rop.composition());
    painter_.fillPath(shape, pattern);
}

void Canvas::bitmap(const QRectF& box, const QImage& image, const QRectF& source, quint32 code,
                    double opacity) {
    const RasterOperation rop(code);
    if (!rop.usesSource()) {
        patBlt(box, code); // the bitmap is not needed
        return;
    }
    // A source without width or height would make the placement below divide by zero.
    if (image.isNull() || source.width() == 0 || source.height() == 0) {
        return;
    }
    // From the source rectangle, taken from 0, 0, to picture pixels.
    const QTransform placement(box.width() / source.width(), 0, 0, box.height() / source.height(),
                               box.x(), box.y());
    // The placement scales, then moves: a source 10 wide in a box 40 wide at x 100 has scale 4, so
    // 0 lands on 100 and 10 on 140. A box width of -40 mirrors it, and 10 lands on 60.
    const QTransform t = placement * transform();
    const QRectF whole(QPointF(0, 0), source.size());
    // The visible part is mapped back to the bitmap below, so a transform without an inverse, as
    // from a box of no width, draws nothing.
    const QRectF seen = isFinite(t) && t.isInvertible()
                            ? t.mapRect(whole).intersected(drawableArea().adjusted(-1, -1, 1, 1))
                            : QRectF();
    // The bitmap's own pixels were paid for as it was decoded.
    spend(1 + areaWork(seen, work::imagePrice * blitPrice(rop)));
    if (exhausted() || seen.isEmpty()) {
        return;
    }
    // Only the part of the bitmap that lands on the picture is drawn, so that
    // Qt never scales it to a size far beyond the picture.
    const QRectF part = t.inverted().mapRect(seen).intersected(whole);
    // The part is counted from the corner of the source rectangle, and drawImage wants the
    // bitmap's own coordinates: with the source at x 5, the part from 2 to 8 is read from 7 to 13.
    const QRectF from = part.translated(source.topLeft());
    const auto mode = rop.composition();
    if (rop.usesDestination() || !mode) {
        // The brush fills the upright bounds, which can be larger than a rotated bitmap. The
        // cover, drawn with the bitmap's own transform, decides which pixels count.
        combine(seen.toAlignedRect(), rop,
                {[&](QPainter& p) { p.fillRect(seen, brush(state().brush, false)); },
                 [&](QPainter& p) {
                     // Combined with the painter's transform, not put in its place, since combine
                     // has already moved the painter to the band's corner.
                     p.setTransform(t, true);
                     p.drawImage(part, image, from);
                 },
                 [&](QPainter& p) {
                     p.setTransform(t, true);
                     p.fillRect(part, Qt::white);
                 }},
                blitBandRows);
        return;
    }
    // This has to come before setTransform, because applying a changed clip resets the transform.
    applyClip();
    painter_.setTransform(t);
    painter_.setCompositionMode(*mode);
    painter_.setOpacity(opacity);
    painter_.drawImage(part, image, from);
    // Opacity is painter state and would carry over to later drawings.
    painter_.setOpacity(1);
}

// Draws the layers apart over each band of the area, then combines them with
// the picture by the operation's definition. The picture's pixels are taken as
// they look over black, which is what their premultiplied colour is: a pixel
// nothing has painted is black to the operation, and every pixel the
// operation gives is opaque.
void Canvas::combine(const QRect& area, const RasterOperation& rop, const Layers& layers,
                     int bandRows) {
    // The scan lines below are read directly, so the area must lie within the picture. With
    // nothing left of it the loop does not run.
    const QRect inside = area.intersected(target_.rect());
    for (int top = inside.top(); top <= inside.bottom(); top += bandRows) {
        // The last band takes what remains: 300 rows in bands of 128 give 128, 128 and 44.
        const QRect band(inside.left(), top, inside.width(),
                         std::min(bandRows, inside.bottom() + 1 - top));
        auto layerOf = [&](const std::function<void(QPainter&)>& draw) {
            QImage layer(band.size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            QPainter painter(&layer);
            // Set before the painter is moved, so the clip is shifted to the band by hand. Clipped
            // pixels stay transparent in the layer and so count as untouched.
            if (state().clip) {
                painter.setClipRegion(state().clip->translated(-band.topLeft()));
            }
            painter.translate(-band.topLeft());
            draw(painter);
            return layer;
        };
        QImage pattern = layerOf(layers.pattern);
        const QImage source = layers.source ? layerOf(layers.source) : QImage();
        QImage result = layers.cover ? layerOf(layers.cover) : QImage();
        // Without a cover the pattern is overwritten with the result. p and o then point to the
        // same row, which works because each pixel is read before it is written.
        QImage& out = layers.cover ? result : pattern;
        for (int y = 0; y < band.height(); ++y) {
            const auto* d =
                reinterpret_cast<const QRgb*>(target_.constScanLine(band.y() + y)) + band.x();
            const auto* s =
                source.isNull() ? nullptr : reinterpret_cast<const QRgb*>(source.constScanLine(y));
            const auto* p = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < band.width(); ++x) {
                // A pixel is touched wholly or not at all: coverage of 127 gives 0, which leaves
                // the picture alone when drawn over it, and 128 gives an opaque result. A missing
                // source counts as 0.
                o[x] = qAlpha(o[x]) < 128 ? 0 : 0xFF000000 | rop.apply(p[x], s ? s[x] : 0, d[x]);
            }
        }
        applyClip();
        painter_.resetTransform();
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter_.drawImage(band.topLeft(), out);
    }
}

void Canvas::fillRegion(const QRegion& picturePixels, const Brush& with) {
    // The area is priced by the region's bounds, so two small rectangles far apart cost as much as
    // the box around both.
    spend(1 + picturePixels.rectCount() +
          areaWork(picturePixels.boundingRect(), pixelPrice(&with)));
    if (exhausted()) {
        return;
    }
    const QBrush paint = brush(with);
    drawInDrawingMode(picturePixels.boundingRect(), [&](QPainter& painter) {
        for (const QRect& r : picturePixels) {
            painter.fillRect(r, paint);
        }
    });
}

void Canvas::invertRegion(const QRegion& picturePixels) {
    const RasterOperation invert = RasterOperation::ofDrawingMode(r2Not);
    spend(1 + picturePixels.rectCount() +
          areaWork(picturePixels.boundingRect(), work::combinedPrice));
    if (exhausted()) {
        return;
    }
    // The black only marks the touched pixels, as there is no cover; inversion takes its colour
    // from the picture, so FF2010 becomes 00DFEF. The region's full height as band size makes it a
    // single band.
    combine(picturePixels.boundingRect(), invert,
            {[&](QPainter& painter) {
                 for (const QRect& r : picturePixels) {
                     painter.fillRect(r, Qt::black);
                 }
             },
             {},
             {}},
            picturePixels.boundingRect().height());
}

void Canvas::frameRegion(const QRegion& picturePixels, const Brush& with, QSize thickness) {
    const int w = std::min(thickness.width(), target_.width() + 2);
    const int h = std::min(thickness.height(), target_.height() + 2);
    // A pixel is inner when the region also holds the pixels w to its left and right and h above
    // and below. For a square of 10 with thickness 2 by 1, columns 2 to 7 and rows 1 to 8 are
    // inner, and the rest is the frame.
    const QRegion inner = picturePixels.intersected(picturePixels.translated(w, 0))
                              .intersected(picturePixels.translated(-w, 0))
                              .intersected(picturePixels.translated(0, h))
                              .intersected(picturePixels.translated(0, -h));
    fillRegion(picturePixels.subtracted(inner), with);
}

void Canvas::shade(const QPolygonF& shape, const QColor& from, const QColor& to, bool vertical) {
    const QTransform t = transform();
    // The points are paid for before they are mapped and cut. The area follows separately, as its
    // bounds are known only after the cut.
    spend(1 + shape.size());
    if (inPath_ || exhausted() || !isFinite(t)) {
        return;
    }
    const QRectF box = shape.boundingRect();
    const QPolygonF covered =
        clipPolygonToRect(t.map(shape), drawableArea().adjusted(-1, -1, 1, 1));
    spend(areaWork(covered.boundingRect(), pixelPrice(nullptr)));
    if (exhausted() || covered.size() < 3) {
        return;
    }
    const QPainterPath area = pathOf(covered);
    QBrush paint(from);
    if (to.isValid()) {
        // The gradient runs over the whole shape, not its visible part, so cutting does not shift
        // the colours: if only the left half is in view, the shading stops halfway. Mapping both
        // ends makes it follow rotation and mirroring.
        QLinearGradient gradient(t.map(box.topLeft()),
                                 t.map(vertical ? box.bottomLeft() : box.topRight()));
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        paint = QBrush(gradient);
    }
    drawInDrawingMode(covered.boundingRect().toAlignedRect(),
                      [&](QPainter& painter) { painter.fillPath(area, paint); });
}

} // namespace pictures::metafile
