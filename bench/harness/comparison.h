#pragma once

#include "sideprocess.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Runs the sides of a comparison in turns and reports what they did.
namespace bench {

struct Summary {
    double min = 0;
    double median = 0;
    double max = 0;
};

Summary summarise(std::vector<double> values);

// The runs of every side, in the order of the sides.
using Runs = std::vector<std::vector<Figures>>;

// Runs every side `rounds` times in turns. Round r starts with side r mod n, so
// that no side always runs first, or always right after the same neighbour.
// `beforeEachRun`, when given, runs before every start (to drop the file cache).
Runs runInterleaved(const std::vector<Side>& sides, int rounds,
                    const std::function<void()>& beforeEachRun = {});

// One figure over the runs of one side; throws when a run lacks it.
std::vector<double> valuesOf(const std::vector<Figures>& runs, const std::string& figure);

// A table of min, median and max of one figure for every side, then the ratio
// of each side's median (and minimum) to that of the reference side.
void printComparison(std::ostream& out, const std::string& title, const std::string& figure,
                     int decimals, const std::vector<Side>& sides, const Runs& runs,
                     std::size_t reference);

} // namespace bench
