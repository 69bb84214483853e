#include "memoryceiling.h"

#include <windows.h>

namespace pictures {

MemoryBounds machineMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    MemoryBounds bounds;
    if (GlobalMemoryStatusEx(&status)) {
        bounds.physical = status.ullTotalPhys;
        // A 32-bit process has far less address space than the machine has memory.
        bounds.addressSpace = status.ullTotalVirtual;
    }
    return bounds;
}

} // namespace pictures
