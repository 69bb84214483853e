#include "canvas.h"

#include <QLinearGradient>

#include <algorithm>

namespace graphics::metafile {

namespace {

// Ternary raster operations of the blits.
constexpr quint32 srcPaint = 0x00EE0086;
constexpr quint32 srcAnd = 0x008800C6;
constexpr quint32 srcInvert = 0x00660046;
constexpr quint32 notSrcCopy = 0x00330008;
constexpr quint32 patInvert = 0x005A0049;
constexpr quint32 dstInvert = 0x00550009;
constexpr quint32 blackness = 0x00000042;
constexpr quint32 whiteness = 0x00FF0062;

QPainter::CompositionMode compositionFor(quint32 rop) {
    switch (rop) {
    case srcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case srcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case srcInvert:
    case patInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case dstInvert:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

void Canvas::patBlt(const QRectF& box, quint32 rop) {
    QPainterPath shape;
    shape.addRect(box.normalized());
    spend(1 + areaWork(transform().mapRect(box)));
    if (exhausted() || !prepare()) {
        return;
    }
    painter_.setCompositionMode(compositionFor(rop));
    QBrush fill = brush(state().brush);
    if (rop == blackness) {
        fill = QBrush(Qt::black);
    } else if (rop == whiteness) {
        fill = QBrush(Qt::white);
    } else if (rop == dstInvert) {
        fill = QBrush(Qt::black);
    }
    painter_.fillPath(shape, fill);
}

void Canvas::bitmap(const QRectF& box, const QImage& image, const QRectF& source, quint32 rop) {
    if (image.isNull() || source.width() == 0 || source.height() == 0) {
        return;
    }
    const QTransform placement(box.width() / source.width(), 0, 0, box.height() / source.height(),
                               box.x(), box.y());
    const QTransform t = placement * transform();
    spend(1 + areaWork(t.mapRect(QRectF(QPointF(0, 0), source.size()))) +
          qint64(image.width()) * image.height() / 250);
    if (exhausted() || !prepare()) {
        return;
    }
    painter_.setTransform(t);
    painter_.setCompositionMode(compositionFor(rop));
    QImage drawn = image;
    if (rop == notSrcCopy) {
        drawn = image.convertToFormat(QImage::Format_RGB32);
        drawn.invertPixels();
    }
    painter_.drawImage(QRectF(QPointF(0, 0), source.size()), drawn, source);
}

void Canvas::fillRegion(const QRegion& picturePixels, const Brush& with) {
    spend(1 + picturePixels.rectCount() + areaWork(picturePixels.boundingRect()));
    if (exhausted() || !prepare()) {
        return;
    }
    painter_.resetTransform();
    for (const QRect& r : picturePixels) {
        painter_.fillRect(r, brush(with));
    }
}

void Canvas::invertRegion(const QRegion& picturePixels) {
    spend(1 + picturePixels.rectCount() + areaWork(picturePixels.boundingRect()));
    if (exhausted()) {
        return;
    }
    applyClip();
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : picturePixels) {
        painter_.fillRect(r, Qt::black);
    }
}

void Canvas::frameRegion(const QRegion& picturePixels, const Brush& with, QSize thickness) {
    const int w = std::min(thickness.width(), target_.width() + 2);
    const int h = std::min(thickness.height(), target_.height() + 2);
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
    spend(1 + shape.size() + areaWork(t.mapRect(area.controlPointRect())));
    if (inPath_ || exhausted() || !prepare()) {
        return;
    }
    if (!to.isValid()) {
        painter_.fillPath(area, from);
        return;
    }
    const QRectF box = area.controlPointRect();
    QLinearGradient gradient(box.topLeft(), vertical ? box.bottomLeft() : box.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter_.fillPath(area, gradient);
}

} // namespace graphics::metafile
