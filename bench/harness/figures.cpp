/*
 * Prints a side's figures as lines for the runner and takes the clock and memory readings that
 * such figures are made from.
 */
#include "figures.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace bench {

void printFigure(std::string_view name, double value) {
    char number[64];
    // to_chars ignores the locale and writes the shortest text that reads back as the same double.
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

double ownPeakMegabytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            // from_chars does not skip blanks itself. A line with 2048 kB returns 2.
            std::from_chars(line + 6 + std::strspn(line + 6, " \t"), line + std::strlen(line),
                            kilobytes);
            break;
        }
    }
    std::fclose(status);
    return kilobytes / 1024;
}

} // namespace bench
