#include "pictures/decoding/memoryceiling.h"
#include "pictures/jpeg/jpegreader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <sys/resource.h>

namespace {

constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

// Limits the process, then exits with 0 when the reader's ceiling is half the tighter limit.
[[noreturn]] void exitWhetherTheLimitsBind(std::uint64_t physical) {
    const rlimit addressSpace{rlim_t(6 * GiB), rlim_t(6 * GiB)};
    const rlimit data{rlim_t(3 * GiB), rlim_t(3 * GiB)};
    setrlimit(RLIMIT_AS, &addressSpace);
    setrlimit(RLIMIT_DATA, &data);
    std::_Exit(pictures::jpegMemoryCeiling() == std::min(physical, 3 * GiB) / 2 ? 0 : 1);
}

} // namespace

TEST(MachineMemory, BoundsTheCeilingByThePhysicalMemoryAndTheLimitsOfTheProcess) {
    const pictures::MemoryBounds here = pictures::machineMemory();
    EXPECT_GT(here.physical, GiB / 4);
    // In a child of its own, so that the limits bind nothing else.
    EXPECT_EXIT(exitWhetherTheLimitsBind(here.physical), ::testing::ExitedWithCode(0), "");
}
