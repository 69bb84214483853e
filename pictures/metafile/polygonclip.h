#pragma once

#include <QPolygonF>
#include <QRectF>

namespace pictures::metafile {

// The part of a closed polygon inside a rectangle (Sutherland-Hodgman), so
// that regions are only ever built over the pixels that can be seen: inside
// the rectangle it fills exactly what the whole polygon fills.
QPolygonF clipPolygonToRect(const QPolygonF& polygon, const QRectF& rect);

} // namespace pictures::metafile
