/*
 * Checks the ceiling computed from a table of memory bounds, with plain numbers, so the result
 * does not depend on the machine.
 */
#include "pictures/decoding/memoryceiling.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using pictures::MemoryBounds;
using pictures::memoryCeiling;

namespace {

constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

} // namespace

TEST(MemoryCeiling, IsHalfOfTheTightestBound) {
    // A zero bound is left out, not taken as the smallest: 0, 0 and 3 GiB give 1.5 GiB, not 0.
    const std::vector<std::pair<MemoryBounds, std::uint64_t>> cases{
        {{16 * GiB, 0, 0}, 8 * GiB},
        {{16 * GiB, 4 * GiB, 0}, 2 * GiB},
        {{16 * GiB, 4 * GiB, 1 * GiB}, GiB / 2},
        {{0, 0, 3 * GiB}, 3 * GiB / 2},
        {{0, 0, 0}, 1 * GiB}, // nothing known
    };
    for (const auto& [bounds, ceiling] : cases)
        EXPECT_EQ(memoryCeiling(bounds), ceiling)
            << bounds.physical << " " << bounds.addressSpace << " " << bounds.data;
}
