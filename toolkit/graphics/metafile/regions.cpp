/*
 * Merges the rectangles in rounds of neighbouring pairs, so five non-empty ones shrink to three
 * regions, then two, then one.
 */
#include "regions.h"

namespace graphics::metafile {

QRegion regionOfRects(const std::vector<QRect>& rects) {
    std::vector<QRegion> level;
    level.reserve(rects.size());
    for (const QRect& r : rects) {
        if (!r.isEmpty()) {
            level.emplace_back(r);
        }
    }
    while (level.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2) {
            next.push_back(level[i].united(level[i + 1]));
        }
        // An odd last region has no partner and moves up unmerged; without this its area would be
        // lost.
        if (level.size() % 2) {
            next.push_back(level.back());
        }
        level = std::move(next);
    }
    return level.empty() ? QRegion() : level.front();
}

} // namespace graphics::metafile
