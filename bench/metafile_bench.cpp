// The picture loader drawing dense metafiles as chart programs write them, of
// 10000 to 40000 rectangles or markers, against Qt's painter given the same
// drawing directly, as a program drawing it by itself would
// (metafile_qt_side). Goal: each drawn whole, loaded and previewed, its load
// within 0.5 s. Every run is a process of its own, the sides in turns; each
// times its drawing itself. Small hostile metafiles are hostile_bench's.
// Usage: build/bench/metafile_bench [rounds, 7 by default]
#include "comparison.h"
#include "numbertext.h"
#include "runtimefolder.h"
#include "samplemetafiles.h"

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

// In milliseconds, compared with the median picture_ms of the loading side: the file's read and
// drawing as the child times them, without its process start.
constexpr double loadGoalMs = 500;

// A short write counts as a failure just as a failed open does, since timing a truncated metafile
// would measure another drawing. Exit status 2 keeps this apart from 1, a missed goal. The file is
// closed on return, before any child is started to read it.
void writeFile(const fs::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::cerr << "cannot write " << path << '\n';
        std::exit(2);
    }
}

// The side is a position in the vector of sides given to runInterleaved, so reordering those
// vectors changes what the numbers passed here mean.
double median(const bench::Runs& runs, std::size_t side, const std::string& figure) {
    return bench::summarise(bench::valuesOf(runs[side], figure)).median;
}

// One sample's results, kept until all samples have run so that the table comes out in one piece.
// Times are in ms and memory in MB.
struct Row {
    std::string name;
    qsizetype bytes = 0;
    double load = 0, preview = 0, loadProcess = 0, previewProcess = 0;
    // The two memory figures are differences of medians, so noise can bring a small one below
    // zero.
    double beyondLoad = 0, beyondPreview = 0, peer = 0;
    bench::Summary againstPeer;
    // Taken from the smallest sample_end_shown of the rounds: 1, 1, 0 gives 0 and so IN PART,
    // though the median would be 1. A refused file reports 0 as well.
    bool whole = false;
};

} // namespace

int main(int argc, char** argv) {
    // Text that is no number reads as 0 and is raised to 1, so there is a run to take medians of.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The side programs are looked for beside this one, so argv[0] has to carry its path:
    // build/bench/metafile_bench leads to build/bench.
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const std::string loader = (here / "picture_loader_side").string();
    const std::string painter = (here / "metafile_qt_side").string();
    // The process number keeps benchmarks running at the same time out of each other's files.
    const fs::path folder =
        fs::temp_directory_path() / ("metafile_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    const bench::RuntimeFolder runtime;
    const std::vector<std::string> environment = runtime.environment();

    // A picture of 2000 x 2000 drawing one small rectangle: what loading and
    // previewing any such picture takes, its 16 MB of pixels included.
    const fs::path blank = folder / "blank.emf";
    writeFile(blank, denseRectangles(1).bytes);
    const std::vector<bench::Side> blankSides{
        {"load", {loader, "load", blank.string()}, environment},
        {"preview", {loader, "preview", blank.string()}, environment}};
    const bench::Runs blankRuns = bench::runInterleaved(blankSides, rounds);
    bench::printComparison(std::cout, "a 2000 x 2000 metafile of one rectangle, peak memory (MB)",
                           "own_peak_mb", 1, blankSides, blankRuns, 0);
    // Load and preview each get their own baseline, as they need not hold the same memory for the
    // same picture.
    const double blankLoad = median(blankRuns, 0, "own_peak_mb");
    const double blankPreview = median(blankRuns, 1, "own_peak_mb");
    std::cout << '\n';

    std::vector<Row> rows;
    bool met = true;
    const std::vector<SampleMetafile> samples = denseMetafiles();
    // The painter gets only the index and builds denseMetafiles() again in its own process, so
    // both programs must be built with the same list in the same order.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const SampleMetafile& sample = samples[i];
        const fs::path file = folder / ("dense." + sample.suffix);
        writeFile(file, sample.bytes);
        const std::vector<bench::Side> sides{
            {"Qt painter alone", {painter, std::to_string(i)}, environment},
            {"loader, load", {loader, "load", file.string()}, environment},
            {"loader, preview", {loader, "preview", file.string()}, environment}};
        const bench::Runs runs = bench::runInterleaved(sides, rounds);
        fs::remove(file);
        const std::string title = sample.name + " (" + std::to_string(sample.bytes.size()) +
                                  " bytes, " + sample.suffix + ")";
        bench::printComparison(std::cout, title + ", drawing (ms)", "picture_ms", 2, sides, runs,
                               0);
        bench::printComparison(std::cout, "the same runs, peak memory (MB)", "own_peak_mb", 1,
                               sides, runs, 0);

        Row row;
        row.name = sample.name;
        row.bytes = sample.bytes.size();
        row.load = median(runs, 1, "picture_ms");
        row.preview = median(runs, 2, "picture_ms");
        row.loadProcess = median(runs, 1, "wall_ms");
        row.previewProcess = median(runs, 2, "wall_ms");
        row.beyondLoad = median(runs, 1, "own_peak_mb") - blankLoad;
        row.beyondPreview = median(runs, 2, "own_peak_mb") - blankPreview;
        row.peer = median(runs, 0, "picture_ms");
        // Loader over painter within each round, then summarised: 30 ms against 20 ms counts as
        // 1.5.
        row.againstPeer = bench::summarise(bench::ratiosPerRound(runs, "picture_ms", 1, 0));
        // Whole in every run, loaded and previewed, not in most.
        row.whole = bench::summarise(bench::valuesOf(runs[1], "sample_end_shown")).min > 0 &&
                    bench::summarise(bench::valuesOf(runs[2], "sample_end_shown")).min > 0;
        // Wholeness is needed beside the time, as a file refused at once would pass on time alone.
        // One failing sample settles the result, yet the rest still run and are reported. The
        // preview's time is shown but not judged.
        met = met && row.whole && row.load <= loadGoalMs;
        std::cout << "picture loader: " << (row.whole ? "drawn whole" : "DRAWN IN PART") << "\n\n";
        rows.push_back(row);
    }
    fs::remove_all(folder);

    std::cout << "| file | bytes | load | preview | whole process, load / preview | beyond the "
                 "picture, load / preview | drawn | Qt painter alone | load against it |\n"
              << "| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
    for (const Row& r : rows) {
        std::cout << "| " << r.name << " | " << r.bytes << " | " << bench::formatNumber(r.load, 1)
                  << " ms | " << bench::formatNumber(r.preview, 1) << " ms | "
                  << bench::formatNumber(r.loadProcess, 0) << " / "
                  << bench::formatNumber(r.previewProcess, 0) << " ms | "
                  << bench::formatNumber(r.beyondLoad, 1) << " / "
                  << bench::formatNumber(r.beyondPreview, 1) << " MB | "
                  << (r.whole ? "whole" : "IN PART") << " | " << bench::formatNumber(r.peer, 1)
                  << " ms | " << bench::spreadText(r.againstPeer, 1) << " x |\n";
    }
    std::cout << "goal: drawn whole, loaded and previewed, and loaded within "
              << bench::formatNumber(loadGoalMs, 0) << " ms (median): " << (met ? "met" : "MISSED")
              << '\n';
    return met ? 0 : 1;
}
