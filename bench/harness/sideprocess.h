#pragma once

#include <map>
#include <string>
#include <vector>

// One side of a comparison: a program of its own, started afresh for every run.
namespace bench {

struct Side {
    std::string label;                    // as the report prints it
    std::vector<std::string> command;     // command[0] is the program's path
    std::vector<std::string> environment; // NAME=value added to the runner's own
};

// The figures of one run: those the side printed, and two the runner takes
// itself, "wall_ms" from spawn to exit and "peak_mb", the side's peak resident
// memory. Throws std::runtime_error when the side cannot start, fails, or
// prints a figure that does not read as a number.
using Figures = std::map<std::string, double>;
Figures runSide(const Side& side);

} // namespace bench
