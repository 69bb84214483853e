#pragma once

#include "outline.h"

namespace pictures::metafile {

// The figures as polygons to fill, each cut to the area (and closed, as
// filling closes them): inside it they fill exactly what the whole ones fill.
Figures clipForFill(const Figures& figures, const QRectF& area);

// What filling costs Qt's scan converter beyond the pixels: on every row it
// meets each edge that crosses the row, and sorts them among each other,
// which may take their number squared. The sum over the rows of `rows` of
// that square, for edges that each cross the rows from top to bottom.
struct EdgeSpan {
    double top = 0;
    double bottom = 0;
    int edges = 1;
};
double edgePairs(const std::vector<EdgeSpan>& spans, const QRectF& rows);
// The same for the edges of the polygons.
double edgePairs(const Figures& polygons, const QRectF& rows);

} // namespace pictures::metafile
