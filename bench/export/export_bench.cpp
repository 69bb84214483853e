// "Passer à XL" with 200 measurements, from the click to the last of its 603 cells
// in a visible Calc, against what it cannot do without: the office's own start on
// a profile it has used before, a visible document and the same 603 cells written
// by bare UNO calls. Each side is a process of its own, the runs in turns; every
// office is gone before the next run starts.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/export_bench [rounds]

#include "comparison.h"
#include "numbertext.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every process the sides start carries this mark in its environment.
std::string mark() {
    return "EXPORT_BENCH_RUN=" + std::to_string(getpid());
}

// Whether a process that a side started still runs: an office, its launcher or
// its watcher.
bool anOfficeRuns() {
    const std::string wanted = mark();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        if (entry.path().filename() == std::to_string(getpid()))
            continue;
        // Read with stdio: a stream's buffer throws when the process has ended
        // meanwhile and the read fails.
        std::string environment;
        if (std::FILE* in = std::fopen((entry.path() / "environ").c_str(), "rb")) {
            char buffer[4096];
            std::size_t count;
            while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                environment.append(buffer, count);
            std::fclose(in);
        }
        for (std::size_t at = 0; at < environment.size();) {
            const std::size_t end = environment.find('\0', at);
            if (environment.compare(at, end - at, wanted) == 0)
                return true;
            at = end == std::string::npos ? environment.size() : end + 1;
        }
    }
    return false;
}

void waitForNoOffice() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (anOfficeRuns()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("an office of an earlier run does not end");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "export_bench shows Calc: run it on an X server (xvfb-run)\n");
        return 2;
    }
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path profile =
        fs::temp_directory_path() / ("exportbench-profile-" + std::to_string(getpid()));
    // The export's profile templates are made afresh, in a cache folder of the
    // benchmark's own.
    const fs::path cache =
        fs::temp_directory_path() / ("exportbench-cache-" + std::to_string(getpid()));
    // Both sides in the locale the program is meant for: diameters with a comma.
    const std::string french = "LC_ALL=fr_FR.UTF-8";
    const std::vector<bench::Side> sides{
        {"export",
         {(here / "exportside").string()},
         {french, mark(), "XDG_CACHE_HOME=" + cache.string()}},
        {"start + UNO", {(here / "unoside").string(), profile.string()}, {french, mark()}},
    };
    int status = 0;
    try {
        waitForNoOffice();
        // One run of each first, not counted: the peer's profile is made and used
        // once, the export's templates are made (the last of them once its office
        // has ended, which is waited for), the files are in the file cache.
        for (const bench::Side& side : sides) {
            bench::runSide(side);
            waitForNoOffice();
        }
        const bench::Runs runs = bench::runInterleaved(sides, rounds, waitForNoOffice);
        bench::printComparison(std::cout, "Passer à XL, click to the last of 603 cells, ms",
                               "export_ms", 1, sides, runs, 1);
        std::cout
            << "  of which, on the peer's side (median ms): office start "
            << bench::formatNumber(bench::summarise(bench::valuesOf(runs[1], "start_ms")).median, 1)
            << ", visible document "
            << bench::formatNumber(bench::summarise(bench::valuesOf(runs[1], "document_ms")).median,
                                   1)
            << ", 603 cells "
            << bench::formatNumber(bench::summarise(bench::valuesOf(runs[1], "cells_ms")).median, 1)
            << '\n';
        const bench::Summary ratio =
            bench::summarise(bench::ratiosPerRound(runs, "export_ms", 0, 1));
        std::cout << "  goal: at most 1.2 x; " << (ratio.median <= 1.2 ? "met" : "missed") << " at "
                  << bench::spreadText(ratio, 3) << " x\n";
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    // The last run's office, or that of a side that failed, may still be
    // ending, and writing to the folders removed below.
    try {
        waitForNoOffice();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(profile, ignored);
    fs::remove_all(cache, ignored);
    return status;
}
