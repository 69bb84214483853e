#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <optional>
#include <vector>

namespace pictures::metafile {

// A shape as the painter is given it: its figures in picture pixels, curves
// already cut into segments, so that Qt never flattens, strokes or fills more
// than was paid for. A closed figure ends where it starts.
using Figures = std::vector<QPolygonF>;

// Segments of a curve are at most this far from it, in picture pixels.
inline constexpr double curveTolerance = 0.25;
// A curve is cut in halves at most this often, each half into at most
// segmentsPerCurvePiece segments.
inline constexpr int deepestCut = 12;
inline constexpr int segmentsPerCurvePiece = 16;

// The figures of `shape` mapped by `t`. Curves are cut finely only where they
// can be seen, inside `seen`; elsewhere their chord stands for them. None when
// the figures would hold more than `mostPoints` points.
std::optional<Figures> flatten(const QPainterPath& shape, const QTransform& t, const QRectF& seen,
                               qsizetype mostPoints);

qsizetype pointCount(const Figures& figures);
bool isClosed(const QPolygonF& figure);
// Whether every coefficient is a number: a transform of NaN or infinity
// places nothing anywhere.
bool isFinite(const QTransform& t);

} // namespace pictures::metafile
