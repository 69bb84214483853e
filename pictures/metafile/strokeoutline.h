#pragma once

#include "outline.h"

#include <vector>

namespace pictures::metafile {

// What of a figure's outline a pen can show inside an area: the stretches of
// it that lie there, cut at the area's edge.
struct StrokeRun {
    QPolygonF points;
    bool closed = false; // the whole of a closed figure
    double start = 0;    // how far along its figure the stretch starts, for dashes
};

std::vector<StrokeRun> visibleRuns(const Figures& figures, const QRectF& area);

// A stretch cut for Qt's stroker, which takes time far beyond its pixels on
// long outlines of wide pens: pieces of at most `segments` segments and one
// more, so that each overlaps the next by a segment and draws the join
// between them. A wide pen strokes pieces of segmentsPerStroke.
inline constexpr int segmentsPerStroke = 16;
struct StrokePiece {
    QPolygonF points;
    bool closed = false;
};
std::vector<StrokePiece> strokePieces(const StrokeRun& run, int segments);

double runLength(const StrokeRun& run);
qsizetype segmentCount(const std::vector<StrokeRun>& runs);

// The pixels of `area` that a pen of `width` can paint along the stretches:
// each segment's length times the width, and at each corner and end the
// square of the width, in proportion to how sharply the outline turns (twice
// that for mitred corners, which reach further); none of them more than the
// pixels of the area around it.
double strokePixels(const std::vector<StrokeRun>& runs, double width, bool mitred,
                    const QRectF& area);

// What Qt's scan converter is asked to sort when it fills the outlines of the
// pieces of the stretches (see edgePairs): the two sides of each segment of a
// piece, as far as the pen reaches, over the rows of `rows`.
double strokeEdgePairs(const std::vector<StrokeRun>& runs, int segments, double width,
                       const QRectF& rows);

} // namespace pictures::metafile
