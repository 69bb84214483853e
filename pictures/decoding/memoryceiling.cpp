/*
 * Halves the smallest known bound, passing over zeros: 8 GiB of physical memory with a 2 GiB data
 * limit gives 1 GiB.
 */
#include "memoryceiling.h"

#include <algorithm>

namespace pictures {

std::uint64_t memoryCeiling(const MemoryBounds& bounds) {
    std::uint64_t tightest = 0;
    for (const std::uint64_t bound : {bounds.physical, bounds.addressSpace, bounds.data}) {
        if (bound != 0)
            tightest = tightest == 0 ? bound : std::min(tightest, bound);
    }
    constexpr std::uint64_t unknown = std::uint64_t(2) << 30;
    return (tightest == 0 ? unknown : tightest) / 2;
}

} // namespace pictures
