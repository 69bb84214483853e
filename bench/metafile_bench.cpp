// The picture loader drawing metafiles, against Qt's painter given the same
// drawing directly, as a program drawing it by itself would (metafile_qt_side).
//   1. hostile files under 64 KB (wide pens along long outlines and curves,
//      polygons of many edges, a transform that overflows, a clip of a
//      million rectangles): loaded and previewed, each refused or drawn whole,
//      within 200 ms and 64 MB beyond the 2000 x 2000 picture;
//   2. for each kind of record of a known price, the dearest file of them that
//      is still drawn, just within what its size allows: the same goals;
//   3. dense pictures of 10000 to 40000 rectangles or chart markers, as chart
//      programs write them: drawn whole, within 0.5 s.
// Every run is a process of its own, the sides in turns; each times its
// drawing itself, and the peer gives up after a deadline.
// Usage: build/bench/metafile_bench [rounds, 7 by default] [deadline in s, 5 by default]
#include "comparison.h"
#include "numbertext.h"
#include "samplemetafiles.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double hostileMilliseconds = 200;
constexpr double hostileMegabytes = 64;
constexpr double denseMilliseconds = 500;

void writeFile(const fs::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::cerr << "cannot write " << path << '\n';
        std::exit(2);
    }
}

double median(const bench::Runs& runs, std::size_t side, const std::string& figure) {
    return bench::summarise(bench::valuesOf(runs[side], figure)).median;
}

// A picture of 2000 x 2000 that draws one small rectangle: what loading and
// previewing any such picture takes, its 16 MB of pixels included.
QByteArray blankPicture() {
    SampleMetafile one = denseRectangles(1);
    return one.bytes;
}

struct Row {
    std::string name;
    qsizetype bytes = 0;
    double load = 0, preview = 0, loadProcess = 0, previewProcess = 0;
    double beyondLoad = 0, beyondPreview = 0;
    std::string outcome, peer;
    bool met = false;
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int deadline = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const std::string loader = (here / "metafile_loader_side").string();
    const std::string painter = (here / "metafile_qt_side").string();
    const fs::path folder =
        fs::temp_directory_path() / ("metafile_bench." + std::to_string(getpid()));
    fs::create_directories(folder);

    // What the picture itself takes: peak memory beyond it is the reader's.
    const fs::path blank = folder / "blank.emf";
    writeFile(blank, blankPicture());
    const std::vector<bench::Side> blankSides{{"load", {loader, "load", blank.string()}, {}},
                                              {"preview", {loader, "preview", blank.string()}, {}}};
    const bench::Runs blankRuns = bench::runInterleaved(blankSides, rounds);
    bench::printComparison(std::cout, "a 2000 x 2000 metafile of one rectangle, peak memory (MB)",
                           "own_peak_mb", 1, blankSides, blankRuns, 0);
    const double blankLoad = median(blankRuns, 0, "own_peak_mb");
    const double blankPreview = median(blankRuns, 1, "own_peak_mb");
    std::cout << '\n';

    // Numbered as metafile_qt_side numbers them.
    std::vector<SampleMetafile> samples = hostileMetafiles();
    for (SampleMetafile& dearest : dearestMetafiles()) {
        samples.push_back(std::move(dearest));
    }
    const std::size_t hostileCount = samples.size();
    for (SampleMetafile& dense : denseMetafiles()) {
        samples.push_back(std::move(dense));
    }
    std::vector<Row> rows;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const SampleMetafile& sample = samples[i];
        const bool hostile = i < hostileCount;
        const fs::path file = folder / ("sample-" + std::to_string(i) + "." + sample.suffix);
        writeFile(file, sample.bytes);
        const std::vector<bench::Side> sides{
            {"Qt painter alone", {painter, std::to_string(i), std::to_string(deadline)}, {}},
            {"loader, load", {loader, "load", file.string()}, {}},
            {"loader, preview", {loader, "preview", file.string()}, {}}};
        const bench::Runs runs = bench::runInterleaved(sides, rounds);
        const std::string title = sample.name + " (" + std::to_string(sample.bytes.size()) +
                                  " bytes, " + sample.suffix + ")";
        bench::printComparison(std::cout, title + ", drawing (ms)", "draw_ms", 2, sides, runs, 0);
        bench::printComparison(std::cout, "the same runs, peak memory (MB)", "own_peak_mb", 1,
                               sides, runs, 0);

        Row row;
        row.name = sample.name;
        row.bytes = sample.bytes.size();
        row.load = median(runs, 1, "draw_ms");
        row.preview = median(runs, 2, "draw_ms");
        row.loadProcess = median(runs, 1, "wall_ms");
        row.previewProcess = median(runs, 2, "wall_ms");
        row.beyondLoad = median(runs, 1, "own_peak_mb") - blankLoad;
        row.beyondPreview = median(runs, 2, "own_peak_mb") - blankPreview;
        auto outcomeOf = [&](std::size_t side) {
            return median(runs, side, "refused") > 0 ? std::string("refused")
                   : median(runs, side, "whole") > 0 ? std::string("drawn whole")
                                                     : std::string("DRAWN IN PART");
        };
        row.outcome = outcomeOf(1) + ", preview " + outcomeOf(2);
        row.peer = median(runs, 0, "failed") > 0 ? "fails (crash)"
                   : median(runs, 0, "timed_out") > 0
                       ? "over " + std::to_string(deadline) + " s"
                       : bench::formatNumber(median(runs, 0, "draw_ms"), 1) + " ms";
        const bool whole = row.outcome.find("PART") == std::string::npos;
        row.met = hostile ? whole && row.load <= hostileMilliseconds &&
                                row.preview <= hostileMilliseconds &&
                                row.beyondLoad <= hostileMegabytes &&
                                row.beyondPreview <= hostileMegabytes
                          : row.outcome == "drawn whole, preview drawn whole" &&
                                row.load <= denseMilliseconds;
        std::cout << "picture loader: " << row.outcome << "; Qt painter alone: " << row.peer
                  << "\n\n";
        rows.push_back(row);
        fs::remove(file);
    }

    std::cout << "| file | bytes | load | preview | whole process, load / preview | beyond the "
                 "picture, load / preview | outcome | Qt painter alone | goal met |\n";
    bool allMet = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::ostringstream line;
        line << "| " << r.name << " | " << r.bytes << " | " << bench::formatNumber(r.load, 1)
             << " ms | " << bench::formatNumber(r.preview, 1) << " ms | "
             << bench::formatNumber(r.loadProcess, 0) << " / "
             << bench::formatNumber(r.previewProcess, 0) << " ms | "
             << bench::formatNumber(r.beyondLoad, 1) << " / "
             << bench::formatNumber(r.beyondPreview, 1) << " MB | " << r.outcome << " | " << r.peer
             << " | " << (r.met ? "yes" : "NO") << " |";
        std::cout << line.str() << '\n';
        allMet = allMet && r.met;
    }
    std::cout << "goals: files under 64 KB refused or drawn whole within "
              << bench::formatNumber(hostileMilliseconds, 0) << " ms and "
              << bench::formatNumber(hostileMegabytes, 0)
              << " MB beyond the picture; dense pictures drawn whole within "
              << bench::formatNumber(denseMilliseconds, 0) << " ms: " << (allMet ? "met" : "MISSED")
              << '\n';
    fs::remove_all(folder);
    return allMet ? 0 : 1;
}
