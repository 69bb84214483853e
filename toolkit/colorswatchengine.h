#pragma once

#include "tcolor.h"

#include <QIconEngine>

// Draws the swatch of a colour, a square of it in a black frame, whenever the
// icon is drawn: a system colour then shows the palette of that moment, and no
// pixels are made for entries that are never seen. Every mode draws the same
// pixels, so that the style does not tint a highlighted swatch.
class ColorSwatchEngine : public QIconEngine {
public:
    explicit ColorSwatchEngine(TColor color) : color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    TColor color_;
};
