// Stepping through 20 large JPEGs in the open dialog, one every 50 ms, against
// selecting the last of them only: each side a process of its own showing the
// preview pane offscreen, in turns. A preview no longer wanted stops within a
// row of its decoding: each superseded file may take the time it stays selected
// and the few rows past it, here a tenth of a whole preview; decoded to the end
// they would take a whole preview each, on both preview threads. Also how long
// the last preview takes to show from its selection, which the superseded ones
// must not hold up.
// Usage: build/bench/preview_stepping_bench [rounds, 5 by default]
#include "bitmapwriter.h"
#include "comparison.h"
#include "jpegwriter.h"
#include "numbertext.h"
#include "runtimefolder.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int fileCount = 20;
constexpr int stepMs = 50;

double median(const std::vector<bench::Figures>& runs, const std::string& figure) {
    return bench::summarise(bench::valuesOf(runs, figure)).median;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path folder =
        fs::temp_directory_path() / ("preview_stepping_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    // A photograph's size, progressive as editors save them for the web.
    const QByteArray jpeg = fixtures::encodeJpeg(fixtures::patternImage(6000, 4000), {90, true});
    std::vector<std::string> files;
    for (int i = 0; i < fileCount; ++i) {
        files.push_back((folder / ("photo-" + std::to_string(i) + ".jpg")).string());
        QFile file(QString::fromStdString(files.back()));
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) {
            std::cerr << "cannot write " << files.back() << '\n';
            return 2;
        }
    }
    const bench::RuntimeFolder runtime;
    std::vector<std::string> offscreen = runtime.environment();
    offscreen.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<std::string> stepping{STEPPING_SIDE, std::to_string(stepMs)};
    stepping.insert(stepping.end(), files.begin(), files.end());
    const std::vector<bench::Side> sides{
        {"the last file selected only", {STEPPING_SIDE, "0", files.back()}, offscreen},
        {"20 files stepped through, one every 50 ms", stepping, offscreen}};
    const bench::Runs runs = bench::runInterleaved(sides, rounds);
    fs::remove_all(folder);

    bench::printComparison(std::cout, "processor time of the whole process (ms)", "cpu_ms", 1,
                           sides, runs, 0);
    bench::printComparison(std::cout, "the last preview, from its file's selection (ms)",
                           "last_preview_ms", 1, sides, runs, 0);
    bench::printComparison(std::cout, "previews shown", "previews_shown", 0, sides, runs, 0);
    std::vector<double> perFile = bench::differencesPerRound(runs, "cpu_ms", 1, 0);
    for (double& extra : perFile)
        extra /= double(fileCount - 1);
    const bench::Summary superseded = bench::summarise(perFile);
    const double whole = median(runs[0], "last_preview_ms");
    const double allowed = stepMs + whole / 10;
    const bool met =
        superseded.median <= allowed &&
        bench::valuesOf(runs[1], "previews_shown") == std::vector<double>(std::size_t(rounds), 1.0);
    std::cout << "each superseded file took " << bench::spreadText(superseded, 1)
              << " ms of processor time, selected for " << stepMs << " ms, of a whole preview of "
              << bench::formatNumber(whole, 1) << " ms; at most " << bench::formatNumber(allowed, 1)
              << " ms, and one preview shown in every run: " << (met ? "met" : "MISSED") << '\n';
    return met ? 0 : 1;
}
