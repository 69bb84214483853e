#pragma once

#include <QtGlobal>

// What drawing a metafile may cost, in units of about a microsecond of
// drawing with Qt's raster painter, and what each kind of work is priced at.
// Each drawing operation is priced, before it is drawn, by the picture pixels
// it can touch: those of its outline clipped to the picture, not those its
// record claims.
namespace pictures::metafile::work {

// A file may spend this much, and this much more for each of its bytes: as
// much as the most a program writes in that many bytes draws, so that every
// picture is drawn whole; a file that asks for more is not read.
inline constexpr qint64 baseAllowance = 100'000;
inline constexpr qint64 allowancePerByte = 1;

inline qint64 allowanceFor(qint64 fileBytes) {
    return baseAllowance + allowancePerByte * fileBytes;
}

// Every record, and every point of a shape once its curves are cut into
// segments.
inline constexpr double perRecord = 1;
inline constexpr double perPoint = 1;

// A plain fill costs a unit per this many pixels, and each of its rows a
// little more: rows are painted as spans, and tall fills are shared out to
// threads and waited for.
inline constexpr double pixelsPerUnit = 1000;
inline constexpr double perRow = 0.5;
// Per pixel, relative to a plain fill: brushes of a pattern or hatch, drawing
// modes and blits that combine with the picture pixel by pixel, and bitmaps
// drawn to scale.
inline constexpr double patternPrice = 2;
inline constexpr double combinedPrice = 8;
inline constexpr double imagePrice = 4;

// Filling a polygon: the scan converter sorts the edges that cross each row,
// which may cost their number squared (see edgePairs).
inline constexpr double edgePairsPerUnit = 1000;

// A one-pixel line is walked pixel by pixel.
inline constexpr double thinLinePixelsPerUnit = 128;
// A wide pen: the pixels it can paint (see strokePixels), as a plain fill,
// and each segment it strokes.
inline constexpr double perWideSegment = 2;

// A letter costs a unit, and its height squared over this many pixels:
// letters of a size the glyph cache does not keep are drawn as outlines.
inline constexpr double glyphPixelsPerUnit = 100;

// Building, combining and moving regions, and painting through a clip, for
// each so many of their rectangles.
inline constexpr double regionRectanglesPerUnit = 128;

// Decoding a bitmap of the file, before it is decoded.
inline constexpr double decodedPixelsPerUnit = 250;

} // namespace pictures::metafile::work
