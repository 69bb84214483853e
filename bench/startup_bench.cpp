// Start-up of Scopelune against a minimal Qt Widgets window of its client size
// (792 x 549), and against a Qt Widgets window of the same kinds of controls,
// texts and font built with Qt alone: the floor for a window like Scopelune's.
// Each is a program of its own, started afresh for every run. A probe
// that watches the X server from outside times each start from the spawn to the
// last drawing into the window before it settles, so that the window and every
// child control have been painted, and reads the program's peak memory. The
// sides run in turns, first warm, then with every file either program maps
// dropped from the file cache before each start.
// Run it on an X server of its own, with nothing else drawing:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench [rounds]
#include "comparison.h"
#include "filecache.h"
#include "numbertext.h"
#include "runtimefolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr double timeGoal = 1.3;  // at most this times the minimal window's time
constexpr double memoryGoal = 10; // at most this many megabytes more at peak

// `onX` is the environment the programs are started in.
std::vector<bench::Side> sidesMappingInto(const std::string& mapsList,
                                          const std::vector<std::string>& onX) {
    std::vector<std::string> probe = {PAINT_PROBE};
    if (!mapsList.empty())
        probe.insert(probe.end(), {"--maps-out", mapsList});
    probe.push_back("--");
    std::vector<std::string> plain = probe, same = probe, scopelune = probe;
    plain.push_back(PLAIN_WINDOW);
    same.push_back(SAME_CONTROLS);
    scopelune.push_back(SCOPELUNE);
    return {{"minimal Qt window", plain, onX},
            {"Qt window, same controls", same, onX},
            {"Scopelune", scopelune, onX}};
}

std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// One side against another, round by round: the ratio of their times and the
// difference of their peaks.
struct Against {
    bench::Summary time, extraMb;
};

Against against(const bench::Runs& runs, std::size_t side, std::size_t reference) {
    return {bench::summarise(bench::ratiosPerRound(runs, "painted_ms", side, reference)),
            bench::summarise(bench::differencesPerRound(runs, "program_peak_mb", side, reference))};
}

void printAgainst(const std::string& what, const Against& result) {
    std::cout << "  " << what << ": " << bench::spreadText(result.time, 3) << " x the time, "
              << bench::spreadText(result.extraMb, 1) << " MB more\n";
}

// The minimal window is the first side, the window of the same controls the
// second, Scopelune the last.
void printGoals(const std::vector<bench::Side>& sides, const bench::Runs& runs) {
    const std::size_t own = sides.size() - 1;
    const Against result = against(runs, own, 0);
    std::cout << "  goal: painted within " << bench::formatNumber(timeGoal, 2) << " x the "
              << sides[0].label << "'s time: " << bench::spreadText(result.time, 3) << " x, "
              << (result.time.median <= timeGoal ? "met" : "missed") << '\n'
              << "  goal: at most " << bench::formatNumber(memoryGoal, 1)
              << " MB more at peak: " << bench::spreadText(result.extraMb, 1) << " MB, "
              << (result.extraMb.median <= memoryGoal ? "met" : "missed") << '\n';
    printAgainst("the floor, " + sides[1].label + " against the " + sides[0].label,
                 against(runs, 1, 0));
    printAgainst(sides[own].label + " against the " + sides[1].label, against(runs, own, 1));
}

void report(const std::string& title, const std::vector<bench::Side>& sides,
            const bench::Runs& runs) {
    bench::printComparison(std::cout, title + ": spawn to painted window, ms", "painted_ms", 1,
                           sides, runs, 0);
    bench::printComparison(std::cout, title + ": spawn to mapped window, ms", "mapped_ms", 1, sides,
                           runs, 0);
    bench::printComparison(std::cout, title + ": peak resident memory, MB", "program_peak_mb", 1,
                           sides, runs, 0);
    printGoals(sides, runs);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::cerr << "startup_bench needs an X server: run it under xvfb-run\n";
        return 1;
    }
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string mapsList = "/tmp/startup_bench-" + std::to_string(getpid()) + ".files";
    const bench::RuntimeFolder runtime;
    std::vector<std::string> onX = runtime.environment();
    onX.push_back("QT_QPA_PLATFORM=xcb");
    const auto cleanUp = [&] { std::remove(mapsList.c_str()); };
    try {
        const bench::Runs warm = bench::runInterleaved(sidesMappingInto(mapsList, onX), rounds);
        report("warm", sidesMappingInto({}, onX), warm);

        const std::vector<std::string> files = linesOf(mapsList);
        std::vector<double> leftCached;
        const bench::Runs cold = bench::runInterleaved(sidesMappingInto({}, onX), rounds, [&] {
            bench::evictFromFileCache(files);
            leftCached.push_back(bench::cachedMegabytes(files));
        });
        std::cout << '\n';
        report("cold file cache", sidesMappingInto({}, onX), cold);
        const bench::Summary cached = bench::summarise(leftCached);
        double total = 0;
        for (const std::string& file : files) {
            std::error_code unreadable;
            const auto size = std::filesystem::file_size(file, unreadable);
            total += unreadable ? 0 : double(size) / (1024.0 * 1024.0);
        }
        std::cout << "  the " << files.size() << " files the programs map, "
                  << bench::formatNumber(total, 1)
                  << " MB: " << bench::formatNumber(cached.median, 1)
                  << " MB of them still cached at a start (median; max "
                  << bench::formatNumber(cached.max, 1) << "), mapped by other processes\n";
    } catch (const std::exception& error) {
        cleanUp();
        std::cerr << "startup_bench: " << error.what() << '\n';
        return 1;
    }
    cleanUp();
    return 0;
}
