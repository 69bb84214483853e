/*
 * Starts the sides' processes round by round in a rotating order and boils their figures down to a
 * text report. Runs are stored by side first and round second, and the code that compares two
 * sides relies on that order to pair values measured close together. A figure is pulled out of one
 * side's runs, then reduced to minimum, median and maximum, either as it is or after being
 * combined with the reference side's value of the same round. An empty list, a lacking figure or
 * unequal run counts throw instead of giving a number.
 */
#include "comparison.h"

#include "numbertext.h"

#include <algorithm>
#include <stdexcept>

namespace bench {

// Takes its own copy, since sorting would otherwise disturb the round order that callers pair by.
Summary summarise(std::vector<double> values) {
    if (values.empty())
        throw std::runtime_error("no values to summarise");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count has no middle value, so the two around it are averaged: 1, 2, 4, 9 gives (2 +
    // 4) / 2 = 3.
    const double median =
        values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

Runs runInterleaved(const std::vector<Side>& sides, int rounds,
                    const std::function<void()>& beforeEachRun) {
    Runs runs(sides.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < sides.size(); ++turn) {
            // With three sides, round 1 runs sides 1, 2, 0 and round 2 runs 2, 0, 1.
            const std::size_t side = (std::size_t(round) + turn) % sides.size();
            if (beforeEachRun)
                beforeEachRun();
            // Filed under the side, not the turn, so runs[side][round] holds whatever the starting
            // order was.
            runs[side].push_back(runSide(sides[side]));
        }
    }
    return runs;
}

std::vector<double> valuesOf(const std::vector<Figures>& runs, const std::string& figure) {
    std::vector<double> values;
    for (const Figures& run : runs) {
        const auto found = run.find(figure);
        if (found == run.end())
            throw std::runtime_error("a run gave no figure '" + figure + "'");
        values.push_back(found->second);
    }
    return values;
}

namespace {

// Pairs two sides by position, so equal indexes must mean the same round. A side index out of
// range throws through at().
template <typename Combine>
std::vector<double> perRound(const Runs& runs, const std::string& figure, std::size_t side,
                             std::size_t reference, Combine combine) {
    const std::vector<double> values = valuesOf(runs.at(side), figure);
    const std::vector<double> references = valuesOf(runs.at(reference), figure);
    if (values.size() != references.size())
        throw std::runtime_error("the sides ran a different number of rounds");
    std::vector<double> combined;
    for (std::size_t round = 0; round < values.size(); ++round)
        combined.push_back(combine(values[round], references[round]));
    return combined;
}

// Width is counted in bytes, and longer text is returned whole rather than cut.
std::string padded(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

} // namespace

std::vector<double> ratiosPerRound(const Runs& runs, const std::string& figure, std::size_t side,
                                   std::size_t reference) {
    return perRound(runs, figure, side, reference,
                    [](double value, double of) { return value / of; });
}

std::vector<double> differencesPerRound(const Runs& runs, const std::string& figure,
                                        std::size_t side, std::size_t reference) {
    return perRound(runs, figure, side, reference,
                    [](double value, double from) { return value - from; });
}

std::string spreadText(const Summary& perRound, int decimals) {
    return formatNumber(perRound.median, decimals) + " (" + formatNumber(perRound.min, decimals) +
           " to " + formatNumber(perRound.max, decimals) + ")";
}

void printComparison(std::ostream& out, const std::string& title, const std::string& figure,
                     int decimals, const std::vector<Side>& sides, const Runs& runs,
                     std::size_t reference) {
    // Four is the length of the heading "side", the narrowest the column may be.
    std::size_t labelWidth = 4;
    for (const Side& side : sides)
        labelWidth = std::max(labelWidth, side.label.size());
    std::vector<Summary> summaries;
    for (std::size_t side = 0; side < sides.size(); ++side)
        summaries.push_back(summarise(valuesOf(runs[side], figure)));

    // Indexed without a check: the reference must be a valid side, and runs must hold an entry for
    // each side.
    out << title << ", " << runs[reference].size() << " runs each, in turns\n";
    out << "  " << padded("side", labelWidth, false) << padded("min", 12, true)
        << padded("median", 12, true) << padded("max", 12, true) << '\n';
    for (std::size_t side = 0; side < sides.size(); ++side) {
        out << "  " << padded(sides[side].label, labelWidth, false)
            << padded(formatNumber(summaries[side].min, decimals), 12, true)
            << padded(formatNumber(summaries[side].median, decimals), 12, true)
            << padded(formatNumber(summaries[side].max, decimals), 12, true) << '\n';
    }
    for (std::size_t side = 0; side < sides.size(); ++side) {
        if (side == reference)
            continue;
        out << "  ratio " << sides[side].label << " / " << sides[reference].label
            << ", median of the rounds (spread): "
            << spreadText(summarise(ratiosPerRound(runs, figure, side, reference)), 3) << '\n';
    }
}

} // namespace bench
