#include "windows_seam.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// With a sound device or without one, the call lasts at least the tone.
TEST(Beep, ReturnsNoSoonerThanTheToneEnds) {
    for (const DWORD durationMs : {100u, 30u}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(Beep(440, durationMs));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds(durationMs)) << durationMs << " ms";
    }
}

} // namespace
