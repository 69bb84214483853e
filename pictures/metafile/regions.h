#pragma once

#include <QRect>
#include <QRegion>

#include <optional>
#include <vector>

namespace pictures::metafile {

// At most as many rectangles as any combination of the two regions (union,
// intersection, difference or exclusive or) can hold: on each stretch of rows
// where neither changes, as many as both have there. Known before the
// combination is made, which can take a million rectangles of two regions
// of a thousand.
qint64 combinationBound(const QRegion& a, const QRegion& b);

// The region the rectangles cover, whatever their order and overlaps, as a
// file gives them: united pairwise, level by level, which takes n log n where
// uniting them one by one takes n². None when a union on the way could hold
// more than `most` rectangles.
std::optional<QRegion> regionOfRects(const std::vector<QRect>& rects, qint64 most);

} // namespace pictures::metafile
