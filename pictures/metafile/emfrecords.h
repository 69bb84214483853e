/*
 * Gives the metafile player its record numbers, shared constants and field readers. The player
 * picks a branch by record number, then takes the fields off one reader in stored order, so a
 * reader called out of turn shifts every field after it.
 */
#pragma once

#include "bytereader.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace pictures::metafile::emf {

// Record types of the enhanced metafile format.
enum : quint32 {
    // The values are the numbers stored in files, so they must not be renumbered.
    emrPolyBezier = 2,
    emrPolygon = 3,
    emrPolyline = 4,
    emrPolyBezierTo = 5,
    emrPolylineTo = 6,
    emrPolyPolyline = 7,
    emrPolyPolygon = 8,
    emrSetWindowExtEx = 9,
    emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11,
    emrSetViewportOrgEx = 12,
    emrEof = 14,
    emrSetPixelV = 15,
    emrSetMapMode = 17,
    emrSetBkMode = 18,
    emrSetPolyFillMode = 19,
    emrSetRop2 = 20,
    emrSetTextAlign = 22,
    emrSetTextColor = 24,
    emrSetBkColor = 25,
    emrOffsetClipRgn = 26,
    emrMoveToEx = 27,
    emrExcludeClipRect = 29,
    emrIntersectClipRect = 30,
    emrScaleViewportExtEx = 31,
    emrScaleWindowExtEx = 32,
    emrSaveDc = 33,
    emrRestoreDc = 34,
    emrSetWorldTransform = 35,
    emrModifyWorldTransform = 36,
    emrSelectObject = 37,
    emrCreatePen = 38,
    emrCreateBrushIndirect = 39,
    emrDeleteObject = 40,
    emrAngleArc = 41,
    emrEllipse = 42,
    emrRectangle = 43,
    emrRoundRect = 44,
    emrArc = 45,
    emrChord = 46,
    emrPie = 47,
    emrCreatePalette = 49,
    emrLineTo = 54,
    emrArcTo = 55,
    emrPolyDraw = 56,
    emrSetArcDirection = 57,
    emrBeginPath = 59,
    emrEndPath = 60,
    emrCloseFigure = 61,
    emrFillPath = 62,
    emrStrokeAndFillPath = 63,
    emrStrokePath = 64,
    emrSelectClipPath = 67,
    emrAbortPath = 68,
    emrFillRgn = 71,
    emrFrameRgn = 72,
    emrInvertRgn = 73,
    emrPaintRgn = 74,
    emrExtSelectClipRgn = 75,
    emrBitBlt = 76,
    emrStretchBlt = 77,
    emrSetDiBitsToDevice = 80,
    emrStretchDiBits = 81,
    emrExtCreateFontIndirectW = 82,
    emrExtTextOutA = 83,
    emrExtTextOutW = 84,
    // The 16 variants up to emrPolyDraw16 hold the same shapes with 16-bit coordinates, 4 bytes a
    // point instead of 8.
    emrPolyBezier16 = 85,
    emrPolygon16 = 86,
    emrPolyline16 = 87,
    emrPolyBezierTo16 = 88,
    emrPolylineTo16 = 89,
    emrPolyPolyline16 = 90,
    emrPolyPolygon16 = 91,
    emrPolyDraw16 = 92,
    emrCreateMonoBrush = 93,
    emrCreateDibPatternBrushPt = 94,
    emrExtCreatePen = 95,
    emrAlphaBlend = 114,
    emrSmallTextOut = 108,
    emrTransparentBlt = 116,
    emrGradientFill = 118,
};

// Four 32-bit coordinates; the bitmap, text and gradient records skip them without using them.
constexpr qsizetype boundsSize = 16; // the rclBounds many records start with
constexpr quint32 etoGlyphIndex = 0x10;
// Also stands in where a record carries no raster operation, as for emrSetDiBitsToDevice and the
// blending records.
constexpr quint32 srcCopy = 0x00CC0020;
// Counts characters, not bytes, so wide text may take 16384 bytes. Longer text is dropped whole
// rather than cut.
constexpr qsizetype longestText = 8192;

// Fields as enhanced metafile records store them.
QPointF readPoint(ByteReader& in);
QPointF readSmallPoint(ByteReader& in);
// Signs are kept, so either extent may be negative.
QSizeF readSize(ByteReader& in);
// The record holds two corners, not a corner and a size: 10, 20, 110, 70 gives a box 100 wide and
// 50 high. Swapped corners give negative sizes, as nothing is normalized here.
QRectF readBox(ByteReader& in);
// count points of 32 bits a coordinate, or 16 when small; none when the
// record does not hold them all.
std::optional<QPolygonF> readPoints(ByteReader& in, quint32 count, bool small);

} // namespace pictures::metafile::emf
