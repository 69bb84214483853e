/*
 * Closes a range of descriptors with one system call where that succeeds, else one by one.
 */
#include "descriptors.h"

#include <algorithm>
#include <sys/syscall.h>
#include <unistd.h>

namespace spreadsheet {

void closeRange(unsigned int first, unsigned int last) {
    if (first > last || syscall(SYS_close_range, first, last, 0) == 0)
        return;
    // Kernels before 5.9 have no close_range.
    for (unsigned int fd = first; fd <= std::min(last, 4095u); ++fd)
        close(static_cast<int>(fd));
}

void closeDescriptorsBut(int keep) {
    // With keep 3 this range is 3 to 2, which closeRange skips as empty.
    closeRange(3, static_cast<unsigned int>(keep) - 1);
    closeRange(static_cast<unsigned int>(keep) + 1, ~0u);
}

} // namespace spreadsheet
