/*
 * Checks the benchmark runner from two ends. Some tests start a helper program, FIGURE_SIDE, whose
 * arguments script what it prints, how much memory it fills and how it exits, and then look at the
 * figures runSide or runInterleaved brings back. The others need no process: they hand made-up
 * values to the summary, ratio and printing functions and compare the results with numbers worked
 * out by hand. The cases that depend on a locale fail at once where fr_FR.UTF-8 is not installed.
 */
#include "comparison.h"
#include "numbertext.h"
#include "scopedlocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

using namespace bench;

namespace {

// LC_ALL overrides LANG and the other LC_ variables, so the helper's setlocale(LC_ALL, "") ends up
// French whatever the machine uses.
constexpr const char* french = "LC_ALL=fr_FR.UTF-8";

Side side(const std::string& label, std::vector<std::string> arguments,
          std::vector<std::string> environment = {french}) {
    // A side's command is one list with the program first, so tests pass only the arguments that
    // follow it.
    arguments.insert(arguments.begin(), FIGURE_SIDE);
    return {label, arguments, environment};
}

std::string tempPath(const char* name) {
    // The process id keeps test programs running at the same time off each other's files.
    return testing::TempDir() + std::to_string(getpid()) + "-" + name;
}

} // namespace

// A side in a French locale prints 12.5 as its figure: the runner must read 12.5,
// not 12 or nothing, and so must a runner that is itself in that locale.
TEST(BenchHarness, ReadsFiguresWhateverEitherLocale) {
    ScopedLocale runnerLocale(LC_ALL, "fr_FR.UTF-8");
    ASSERT_TRUE(runnerLocale.ok()) << "the fr_FR.UTF-8 locale is missing";
    // The middle line is printed raw and is no figure: the runner must pass over it and still read
    // the one after it. wall_ms and peak_mb are not printed by the side; the runner adds them.
    const Figures figures =
        runSide(side("french", {"decode_ms=12.5", "?not a figure", "peak_kb=2048.25"}));
    EXPECT_DOUBLE_EQ(figures.at("decode_ms"), 12.5);
    EXPECT_DOUBLE_EQ(figures.at("peak_kb"), 2048.25);
    EXPECT_GT(figures.at("wall_ms"), 0.0);
    EXPECT_GT(figures.at("peak_mb"), 0.0);
}

TEST(BenchHarness, RefusesWhatItCannotTrust) {
    // A valid figure comes out before the exit with status 3, and the run is refused all the same.
    EXPECT_THROW(runSide(side("failing", {"decode_ms=1", "!"})), std::runtime_error);
    // Sent raw with "?", so the comma reaches the runner; as NAME=VALUE the helper itself would
    // fail on it.
    EXPECT_THROW(runSide(side("comma", {"?figure decode_ms 12,5"})), std::runtime_error);
    EXPECT_THROW(runSide({"missing", {"/nonexistent/side"}, {}}), std::runtime_error);
    EXPECT_THROW(valuesOf({Figures{{"a", 1}}}, "b"), std::runtime_error);
}

// The runner's rusage counts, for a side, what the runner held as it started
// it; the side's own peak does not.
TEST(BenchHarness, ASideTellsItsOwnPeakMemoryWhateverTheRunnerHolds) {
    constexpr std::size_t held = std::size_t(300) << 20;
    // Filling with ones touches the pages, so that the 300 MB are really resident and not just
    // reserved.
    std::vector<char> runnerMemory(held, 1);
    // Arguments are carried out in order: the 64 MB must be filled before "%" reads the peak.
    // Freeing them in between does not lower a peak.
    const Figures figures = runSide(side("filling", {"+64", "%"}));
    EXPECT_GE(figures.at("own_peak_mb"), 64.0);
    // The bound of 164 MB lies well below the 300 held here, so a peak that included the runner's
    // memory would fail.
    EXPECT_LT(figures.at("own_peak_mb"), 64.0 + 100.0);
    EXPECT_GE(figures.at("peak_mb"), double(held >> 20))
        << "the runner held " << runnerMemory.size();
}

TEST(BenchHarness, TakesTurnsSoThatNoSideAlwaysStarts) {
    const std::string order = tempPath("order.txt");
    // The sides append to the file, so letters left by an earlier run would come first in it.
    std::remove(order.c_str());
    const std::vector<Side> sides{side("A", {"@" + order}, {"SIDE_LABEL=A"}),
                                  side("B", {"@" + order}, {"SIDE_LABEL=B"}),
                                  side("C", {"@" + order}, {"SIDE_LABEL=C"})};
    int prepared = 0;
    const Runs runs = runInterleaved(sides, 3, [&] { ++prepared; });
    std::string seen;
    std::getline(std::ifstream(order), seen);
    // Each round starts one side later: ABC, then BCA, then CAB. The labels are written without
    // line ends, so one getline reads them all.
    EXPECT_EQ(seen, "ABCBCACAB");
    // Three sides in three rounds: the callback runs once for each run, not once a round.
    EXPECT_EQ(prepared, 9);
    for (const auto& ofSide : runs)
        EXPECT_EQ(ofSide.size(), 3u);
}

TEST(BenchHarness, SummarisesOddAndEvenCounts) {
    // Unsorted input is meant: 8, 2, 6, 4 sorts to 2, 4, 6, 8, and its median is the mean of the
    // middle two, (4 + 6) / 2 = 5.
    const struct {
        std::vector<double> values;
        Summary expected;
    } cases[] = {
        {{5}, {5, 5, 5}},
        {{9, 1, 4}, {1, 4, 9}},
        {{8, 2, 6, 4}, {2, 5, 8}},
    };
    for (const auto& c : cases) {
        const Summary got = summarise(c.values);
        EXPECT_EQ(got.min, c.expected.min);
        EXPECT_EQ(got.median, c.expected.median);
        EXPECT_EQ(got.max, c.expected.max);
    }
    EXPECT_THROW(summarise({}), std::runtime_error);
}

TEST(BenchHarness, PrintsWithAFullStopInAFrenchLocale) {
    ScopedLocale runnerLocale(LC_ALL, "fr_FR.UTF-8");
    ASSERT_TRUE(runnerLocale.ok()) << "the fr_FR.UTF-8 locale is missing";
    EXPECT_EQ(formatNumber(1234.5678, 2), "1234.57");
    EXPECT_EQ(parseNumber("0.25"), 0.25);
    EXPECT_FALSE(parseNumber("0,25"));

    const std::vector<Side> sides{{"peer", {}, {}}, {"ours", {}, {}}};
    // Indexed by side, then by round. The ratios are 11/10, 22/20 and 36/30, so the median is 1.1
    // and the spread 1.1 to 1.2.
    const Runs runs{{{{"t", 10}}, {{"t", 20}}, {{"t", 30}}},
                    {{{"t", 11}}, {{"t", 22}}, {{"t", 36}}}};
    std::ostringstream out;
    printComparison(out, "decode", "t", 1, sides, runs, 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("3 runs each"), std::string::npos) << text;
    EXPECT_NE(text.find("10.0        20.0        30.0"), std::string::npos) << text;
    EXPECT_NE(text.find("11.0        22.0        36.0"), std::string::npos) << text;
    EXPECT_NE(text.find("ratio ours / peer, median of the rounds (spread): 1.100 (1.100 to 1.200)"),
              std::string::npos)
        << text;
}

// A round's sides run one after the other, under the same load: the ratio is
// taken within each round, and its median (1.2 here) is not the ratio of the
// sides' medians (27 / 20), which come from different rounds.
TEST(BenchHarness, ComparesTheSidesRoundByRound) {
    const Runs runs{{{{"t", 10}}, {{"t", 20}}, {{"t", 30}}},
                    {{{"t", 12}}, {{"t", 50}}, {{"t", 27}}},
                    {{{"t", 1}}, {{"t", 2}}}};
    // Exact comparison holds here: dividing two whole numbers gives the double nearest the
    // quotient, which is also what the literal gives.
    EXPECT_EQ(ratiosPerRound(runs, "t", 1, 0), (std::vector<double>{1.2, 2.5, 0.9}));
    EXPECT_EQ(differencesPerRound(runs, "t", 1, 0), (std::vector<double>{2, 30, -3}));
    EXPECT_EQ(spreadText(summarise(ratiosPerRound(runs, "t", 1, 0)), 2), "1.20 (0.90 to 2.50)");
    // The third side has two rounds against three, so its rounds cannot be paired; it is refused
    // as either side of the comparison.
    EXPECT_THROW(ratiosPerRound(runs, "t", 2, 0), std::runtime_error);
    EXPECT_THROW(differencesPerRound(runs, "t", 0, 2), std::runtime_error);

    const std::vector<Side> sides{{"peer", {}, {}}, {"ours", {}, {}}};
    std::ostringstream out;
    printComparison(out, "decode", "t", 1, sides, {runs[0], runs[1]}, 0);
    EXPECT_NE(out.str().find("ratio ours / peer, median of the rounds (spread): 1.200 (0.900 to "
                             "2.500)"),
              std::string::npos)
        << out.str();
}
