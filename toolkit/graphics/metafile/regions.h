#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

namespace graphics::metafile {

// The region the rectangles cover, whatever their order and overlaps, as a
// file gives them: united pairwise, level by level, which takes n log n where
// uniting them one by one takes n².
QRegion regionOfRects(const std::vector<QRect>& rects);

} // namespace graphics::metafile
