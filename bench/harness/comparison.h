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

// One figure of `side` against that of `reference`, round by round: the runs of
// a round ran one after the other, under much the same load of the machine,
// which a ratio of the sides' medians, taken from different moments, does not
// share. Throws when the sides ran a different number of rounds.
std::vector<double> ratiosPerRound(const Runs& runs, const std::string& figure, std::size_t side,
                                   std::size_t reference);
std::vector<double> differencesPerRound(const Runs& runs, const std::string& figure,
                                        std::size_t side, std::size_t reference);

// "1.234 (1.100 to 1.400)": the median over the rounds, and their spread.
std::string spreadText(const Summary& perRound, int decimals);

// A table of min, median and max of one figure for every side, then each
// side's ratio to the reference side, as the median of the ratios per round
// and their spread.
void printComparison(std::ostream& out, const std::string& title, const std::string& figure,
                     int decimals, const std::vector<Side>& sides, const Runs& runs,
                     std::size_t reference);

} // namespace bench
