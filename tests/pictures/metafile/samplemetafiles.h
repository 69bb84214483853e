#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

// Metafiles of 2000 x 2000 pixels for the tests and the benchmark of what
// drawing costs, each with the same drawing given to Qt's painter directly,
// as a program drawing it by itself would.
struct SampleMetafile {
    std::string name;   // a few words, as reports print it
    std::string suffix; // "emf" or "wmf"
    QByteArray bytes;
    std::function<void(QPainter&)> paint;
};

// The last record of every sample fills this square in red, which no other
// record touches: a sample read whole shows it.
inline const QRect sampleMarker(1950, 1950, 40, 40);

// Files under 64 KB that ask far more of the drawing than their size: wide
// pens along long outlines and curves, polygons of many edges across the
// picture, a transform that overflows, clip regions of a million rectangles.
std::vector<SampleMetafile> hostileMetafiles();

// The dense pictures below of 10000, 20000 and 40000 rectangles and markers.
std::vector<SampleMetafile> denseMetafiles();

// Dense pictures as charting programs write them, to be drawn whole: `count`
// small filled rectangles of one brush, or `count` markers, each an ellipse
// in a brush of its own (create it, select it, draw, delete it).
SampleMetafile denseRectangles(int count);
SampleMetafile denseMarkers(int count);
// For each kind of record of a known price (pricedrecords.h), the dearest
// file under 64 KB of such records that is still drawn: a comment as long as
// leaves room for them, and as many of them as its allowance pays for.
std::vector<SampleMetafile> dearestMetafiles();

// Where the i-th rectangle or marker of those lies, in picture pixels, and
// the colour of the i-th marker (the rectangles are red).
QRect denseItem(int i);
QRgb denseMarkerColour(int i);
