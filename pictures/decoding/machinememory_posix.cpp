/*
 * Takes physical memory from sysconf and the process's soft limits from getrlimit, leaving 0 for
 * what is unknown or unlimited.
 */
#include "memoryceiling.h"

#include <sys/resource.h>
#include <unistd.h>

namespace pictures {

namespace {

std::uint64_t limitOf(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return std::uint64_t(limit.rlim_cur);
}

} // namespace

MemoryBounds machineMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    MemoryBounds bounds;
    // sysconf gives -1 for a value it cannot tell, which cast to unsigned would be enormous.
    if (pages > 0 && pageSize > 0)
        bounds.physical = std::uint64_t(pages) * std::uint64_t(pageSize);
    bounds.addressSpace = limitOf(RLIMIT_AS);
    bounds.data = limitOf(RLIMIT_DATA);
    return bounds;
}

} // namespace pictures
