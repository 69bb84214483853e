/*
 * Bounds how many rectangles a combination of regions can hold by counting those of both on each
 * stretch of rows, and unites lists of rectangles under such a limit. Each union is checked before
 * it is made, so one that could grow too large costs only the count.
 */
#include "regions.h"

#include <algorithm>

namespace pictures::metafile {

namespace {

// A stretch of rows of a region and how many rectangles lie across it.
struct Band {
    int top = 0;
    int bottom = 0; // exclusive
    qint64 spans = 0;
};

// A region's rectangles come sorted by rows, those of one stretch side by side.
std::vector<Band> bandsOf(const QRegion& region) {
    std::vector<Band> bands;
    for (const QRect& r : region) {
        if (!bands.empty() && bands.back().top == r.top()) {
            ++bands.back().spans;
        } else {
            // QRect::bottom() is the last row inside, so one is added for the exclusive end.
            bands.push_back({r.top(), r.bottom() + 1, 1});
        }
    }
    return bands;
}

} // namespace

qint64 combinationBound(const QRegion& a, const QRegion& b) {
    const std::vector<Band> first = bandsOf(a);
    const std::vector<Band> second = bandsOf(b);
    // Walk the rows where either region's stretches start or end.
    std::vector<int> edges;
    edges.reserve(2 * (first.size() + second.size()));
    for (const auto* bands : {&first, &second}) {
        for (const Band& band : *bands) {
            edges.push_back(band.top);
            edges.push_back(band.bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // The rows asked for only increase, so each index moves forward and the whole walk passes over
    // a region's bands once.
    auto spansAt = [](const std::vector<Band>& bands, size_t& at, int row) -> qint64 {
        while (at < bands.size() && bands[at].bottom <= row) {
            ++at;
        }
        return at < bands.size() && bands[at].top <= row ? bands[at].spans : 0;
    };
    // One rectangle on rows 0 to 9 and another on rows 5 to 14 give the edges 0, 5, 10 and 15, and
    // so 1 + 2 + 1 = 4.
    qint64 bound = 0;
    size_t inFirst = 0;
    size_t inSecond = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        bound += spansAt(first, inFirst, edges[i]) + spansAt(second, inSecond, edges[i]);
    }
    return bound;
}

std::optional<QRegion> regionOfRects(const std::vector<QRect>& rects, qint64 most) {
    std::vector<QRegion> level;
    level.reserve(rects.size());
    for (const QRect& r : rects) {
        if (!r.isEmpty()) {
            level.emplace_back(r);
        }
    }
    // Each round halves the list, an odd last region passing on unchanged: 5 become 3, then 2,
    // then 1. The limit is held against the bound, so a union can be refused though its result
    // would have fitted.
    while (level.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2) {
            if (combinationBound(level[i], level[i + 1]) > most) {
                return std::nullopt;
            }
            next.push_back(level[i].united(level[i + 1]));
        }
        if (level.size() % 2) {
            next.push_back(level.back());
        }
        level = std::move(next);
    }
    // No rectangles, or only empty ones, give an empty region, which is distinct from the nullopt
    // of a refusal.
    return level.empty() ? QRegion() : level.front();
}

} // namespace pictures::metafile
