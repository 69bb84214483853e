/*
 * Prints a side's figures as lines for the runner to parse, and reads the clock they are timed
 * with.
 */
#include "figures.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>

namespace bench {

void printFigure(std::string_view name, double value) {
    char number[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    const auto written = std::to_chars(number, number + sizeof number, value);
    std::string line = "figure ";
    line.append(name);
    line += ' ';
    line.append(number, written.ptr);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace bench
