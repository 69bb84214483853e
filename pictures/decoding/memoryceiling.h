#pragma once

#include <cstdint>

namespace pictures {

// What bounds the memory of this process: the machine's physical memory and
// the limits set on the process, each 0 where none is known.
struct MemoryBounds {
    std::uint64_t physical = 0;
    std::uint64_t addressSpace = 0; // the address space the process may map
    std::uint64_t data = 0;         // its data segment and heap
};

// The bounds of this machine and process, read from the system.
MemoryBounds machineMemory();

// The most one picture's decoding may take: half of the tightest bound, so that
// the rest of the program and of the machine keep room; 1 GiB when nothing is known.
std::uint64_t memoryCeiling(const MemoryBounds& bounds);

} // namespace pictures
