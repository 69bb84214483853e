/*
 * Paints a colour swatch straight into the icon's rectangle.
 */
#include "colorswatchengine.h"

#include <QPainter>

void ColorSwatchEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    painter->fillRect(rect, toQColor(color_));
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    // drawRect() with this pen covers one pixel more each way.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

QIconEngine* ColorSwatchEngine::clone() const {
    return new ColorSwatchEngine(color_);
}
