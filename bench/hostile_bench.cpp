// Small hostile files of every format, each under 64 KB, loaded as picload does
// and previewed as picload --preview 200 200 does, against an ordinary 2000 x
// 2000 JPEG, the largest picture the area shows. Goal: each loaded or
// refused, never shown in part, within 200 ms, and with at most 64 MB more
// than the ordinary picture takes. Every run is a process of its own; in each
// round the ordinary picture and every case run once, in turns. The cases are
// a table (bench/hostile/hostilecase.h) that each kind of file joins.
// Usage: build/bench/hostile_bench [rounds, 7 by default]
#include "comparison.h"
#include "hostile/hostilecase.h"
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

// Both goals are inclusive, while a file of exactly hostileBytes already counts as too large.
constexpr double timeGoalMs = 200;
constexpr double memoryGoalMb = 64;
constexpr qsizetype hostileBytes = 64 * 1024;

// Exits with 2 when a file cannot be written whole, which keeps a failed set-up apart from the 1
// of a missed goal.
void write(const fs::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::cerr << "cannot write " << path << '\n';
        std::exit(2);
    }
}

double median(const std::vector<bench::Figures>& runs, const std::string& figure) {
    return bench::summarise(bench::valuesOf(runs, figure)).median;
}

// What one case did in one mode, against the ordinary picture.
struct Outcome {
    std::string shown;
    // The reader's own time and the whole process's time, both medians. Only the first is held
    // against the goal.
    double ms = 0, processMs = 0;
    bench::Summary againstOrdinary, extraMb;

    // A refusal passes like a full load, provided it is quick and lean enough. The text compared
    // here must match the one outcomeOf writes.
    bool met() const {
        return shown != "SHOWN IN PART" && ms <= timeGoalMs && extraMb.median <= memoryGoalMb;
    }
};

// The mode index is the preview flag: 0 for a plain load, 1 for a preview.
struct Row {
    hostile::HostileCase file;
    Outcome mode[2];
};

// Expects the ordinary picture as side 0, the reference for both the time ratio and the extra
// memory. A run without one of the figures read here makes this throw.
Outcome outcomeOf(const bench::Runs& runs, std::size_t side, bool marksItsEnd) {
    bool inPart = false;
    // One bad run is enough: a median would hide a picture that is shown in part only now and
    // then. Files without the end marker cannot be judged this way and are left out.
    for (const bench::Figures& run : runs[side])
        inPart =
            inPart || (marksItsEnd && run.at("refused") == 0 && run.at("sample_end_shown") == 0);
    // With figures of 0 and 1, an even split has a median of 0.5 and so counts as refused.
    const bool refused = median(runs[side], "refused") > 0;
    return {inPart    ? "SHOWN IN PART"
            : refused ? "refused"
                      : "loaded",
            median(runs[side], "picture_ms"), median(runs[side], "wall_ms"),
            bench::summarise(bench::ratiosPerRound(runs, "picture_ms", side, 0)),
            bench::summarise(bench::differencesPerRound(runs, "own_peak_mb", side, 0))};
}

void printTable(const std::vector<Row>& rows) {
    std::cout << "| file | bytes | picload | ms, reader / process | x ordinary | MB beyond | "
                 "--preview | ms, reader / process | x ordinary | MB beyond | met |\n"
              << "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
    for (const Row& row : rows) {
        std::cout << "| " << row.file.name.toStdString() << " | " << row.file.bytes.size();
        for (const Outcome& outcome : row.mode)
            std::cout << " | " << outcome.shown << " | " << bench::formatNumber(outcome.ms, 1)
                      << " / " << bench::formatNumber(outcome.processMs, 0) << " | "
                      << bench::spreadText(outcome.againstOrdinary, 2) << " | "
                      << bench::formatNumber(outcome.extraMb.median, 1);
        // A row passes only when both modes do.
        std::cout << " | " << (row.mode[0].met() && row.mode[1].met() ? "yes" : "NO") << " |\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // The loader is looked for beside this program, going by argv[0], so the benchmark has to be
    // started by its path.
    const std::string loader =
        (fs::absolute(fs::path(argv[0])).parent_path() / "picture_loader_side").string();
    const fs::path folder =
        fs::temp_directory_path() / ("hostile_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    // Kept until main returns, since the sides' environment may name its folder.
    const bench::RuntimeFolder runtime;
    const std::vector<std::string> environment = runtime.environment();

    const fs::path ordinaryFile = folder / "ordinary.jpg";
    write(ordinaryFile, fixtures::encodeJpeg(fixtures::gradientImage(2000, 2000)));
    struct {
        double ms = 0, peakMb = 0;
    } ordinary[2];
    std::vector<Row> rows;
    // The list holds functions, each called once to build its cases. A new kind of file joins by
    // adding its function here.
    for (auto cases : {hostile::rasterCases, hostile::metafileCases})
        for (hostile::HostileCase& file : cases())
            rows.push_back({std::move(file), {}});
    std::vector<fs::path> files;
    for (const Row& row : rows) {
        // The number is taken before the path is added, so the first icon becomes "0.ico" and
        // files[i] belongs to rows[i]. The extension has to be kept because it picks the reader.
        files.push_back(folder /
                        (std::to_string(files.size()) + "." + row.file.extension.toStdString()));
        write(files.back(), row.file.bytes);
    }

    bool met = true;
    for (const bool preview : {false, true}) {
        const std::string mode = preview ? "preview" : "load";
        // The ordinary picture goes first, which makes it side 0 and puts case i at side i + 1.
        // The outcomes below rely on that shift.
        std::vector<bench::Side> sides{
            {"ordinary 2000 x 2000 JPEG", {loader, mode, ordinaryFile.string()}, environment}};
        for (std::size_t i = 0; i < rows.size(); ++i)
            sides.push_back(
                {rows[i].file.name.toStdString(), {loader, mode, files[i].string()}, environment});
        // Each mode gets its own set of rounds, so cases are compared with ordinary runs of the
        // same mode.
        const bench::Runs runs = bench::runInterleaved(sides, rounds);
        const std::string title = preview ? "picload --preview 200 200" : "picload";
        bench::printComparison(std::cout, title + ", the reader's time (ms)", "picture_ms", 1,
                               sides, runs, 0);
        bench::printComparison(std::cout, "the same runs, peak memory (MB)", "own_peak_mb", 1,
                               sides, runs, 0);
        std::cout << '\n';
        ordinary[preview].ms = median(runs[0], "picture_ms");
        ordinary[preview].peakMb = median(runs[0], "own_peak_mb");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Outcome& outcome = rows[i].mode[preview];
            outcome = outcomeOf(runs, i + 1, rows[i].file.marksItsEnd);
            // Outcomes accumulate over both modes; a single miss decides the exit status, but the
            // remaining cases still run.
            met = met && outcome.met();
        }
    }
    for (const Row& row : rows) {
        // An oversized file is measured and listed all the same, yet it fails the whole benchmark,
        // as its result would say nothing about small files.
        if (row.file.bytes.size() >= hostileBytes) {
            std::cerr << row.file.name.toStdString() << ": " << row.file.bytes.size()
                      << " bytes, not a small file\n";
            met = false;
        }
    }
    // Reads the size from disk, so it has to come before the folder is removed.
    std::cout << "the ordinary 2000 x 2000 JPEG, " << fs::file_size(ordinaryFile) << " bytes: ";
    for (const bool preview : {false, true})
        std::cout << (preview ? "; previewed in " : "loaded in ")
                  << bench::formatNumber(ordinary[preview].ms, 1) << " ms, peak "
                  << bench::formatNumber(ordinary[preview].peakMb, 1) << " MB";
    std::cout << " (medians)\n";
    printTable(rows);
    fs::remove_all(folder);
    std::cout << "goal: each loaded or refused, never shown in part, within "
              << bench::formatNumber(timeGoalMs, 0) << " ms (median) and "
              << bench::formatNumber(memoryGoalMb, 0)
              << " MB beyond the ordinary picture: " << (met ? "met" : "MISSED") << '\n';
    // The status lets a script tell a met goal, 0, from a missed one, 1.
    return met ? 0 : 1;
}
