#pragma once

#include <string_view>

// What one side of a benchmark tells the runner: lines "figure NAME VALUE" on
// its standard output, the value written with a full stop whatever the locale
// (Qt applications switch to the user's locale as they start).
namespace bench {

void printFigure(std::string_view name, double value);

// Nanoseconds of a clock shared by every process of the machine, so that a side
// can time from a moment its parent noted before spawning it.
long long monotonicNanoseconds();

// The peak resident memory of this process's program, in megabytes (VmHWM):
// unlike the runner's "peak_mb", it does not count what the runner held
// when it started the side. 0 where the system does not tell.
double ownPeakMegabytes();

} // namespace bench
