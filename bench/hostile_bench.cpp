// Small hostile files, each under 64 KB, loaded and previewed by picload as the
// program would, against picload on an ordinary 2000 x 2000 JPEG, the largest
// picture the area shows. Goal: every one loaded or refused within 200 ms, and
// with at most 64 MB more than that picture takes. Every run is a process of its
// own, the sides in turns. The cases are a table (bench/hostile/hostilecase.h)
// that other kinds of file join.
// Usage: build/bench/hostile_bench [rounds, 7 by default]
#include "comparison.h"
#include "hostile/hostilecase.h"
#include "jpegwriter.h"
#include "numbertext.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double timeGoalMs = 200;
constexpr double memoryGoalMb = 64;
constexpr qsizetype hostileBytes = 64 * 1024;

void write(const fs::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::cerr << "cannot write " << path << '\n';
        std::exit(2);
    }
}

// picload, its exit status reported as a figure: 1 is a file refused, with the
// loader's message, which is a result too.
bench::Side picloadSide(const std::string& label, const fs::path& file, bool preview,
                        const fs::path& folder) {
    std::vector<std::string> command{
        "/bin/sh", "-c", "\"$0\" \"$@\" >/dev/null 2>&1; echo \"figure exit_status $?\"", PICLOAD};
    if (preview)
        command.insert(command.end(), {"--preview", "200", "200"});
    command.push_back(file.string());
    command.push_back((folder / "shown.png").string());
    return {label, command, {}};
}

double median(const std::vector<bench::Figures>& runs, const std::string& figure) {
    return bench::summarise(bench::valuesOf(runs, figure)).median;
}

struct Row {
    std::string name;
    qsizetype bytes;
    std::string outcome[2];
    double ms[2];
    double extraMb[2];
};

// Writes the cases and the ordinary picture into `folder`, with a list of their
// names, in a process of its own: a child's peak memory starts from its
// parent's, which making them would raise.
int writeCases(const fs::path& folder) {
    write(folder / "ordinary.jpg", fixtures::encodeJpeg(fixtures::gradientImage(2000, 2000)));
    QByteArray names;
    int index = 0;
    for (const hostile::HostileCase& c : hostile::rasterCases()) {
        const std::string file = std::to_string(index++) + "." + c.extension.toStdString();
        write(folder / file, c.bytes);
        names += QByteArray::fromStdString(file) + '\t' + c.name.toUtf8() + '\n';
    }
    write(folder / "names.txt", names);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write")
        return writeCases(argv[2]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path folder =
        fs::temp_directory_path() / ("hostile_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    bench::runSide({"writer", {fs::absolute(argv[0]).string(), "--write", folder.string()}, {}});
    const fs::path reference = folder / "ordinary.jpg";
    QFile list(QString::fromStdString((folder / "names.txt").string()));
    list.open(QIODevice::ReadOnly);

    std::vector<Row> rows;
    bool met = true;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        const fs::path file = folder / line.left(tab).toStdString();
        const auto size = qsizetype(fs::file_size(file));
        Row row{line.mid(tab + 1).toStdString(), size, {}, {}, {}};
        if (size >= hostileBytes) {
            std::cerr << row.name << ": " << size << " bytes, not a small file\n";
            met = false;
        }
        for (const bool preview : {false, true}) {
            const std::string mode = preview ? "picload --preview 200 200" : "picload";
            const std::vector<bench::Side> sides{
                picloadSide("ordinary 2000 x 2000 JPEG", reference, preview, folder),
                picloadSide(row.name, file, preview, folder)};
            const bench::Runs runs = bench::runInterleaved(sides, rounds);
            const std::string title = row.name + " (" + std::to_string(size) + " bytes), " + mode;
            bench::printComparison(std::cout, title + ", whole process (ms)", "wall_ms", 1, sides,
                                   runs, 0);
            bench::printComparison(std::cout, "the same runs, peak memory (MB)", "peak_mb", 1,
                                   sides, runs, 0);
            const double status = median(runs[1], "exit_status");
            const std::string outcome = status == 0 ? "loaded" : status == 1 ? "refused" : "FAILED";
            row.outcome[preview] = outcome;
            row.ms[preview] = median(runs[1], "wall_ms");
            row.extraMb[preview] = median(runs[1], "peak_mb") - median(runs[0], "peak_mb");
            met = met && outcome != "FAILED" && row.ms[preview] <= timeGoalMs &&
                  row.extraMb[preview] <= memoryGoalMb;
            std::cout << outcome << "\n\n";
        }
        rows.push_back(row);
    }
    fs::remove_all(folder);

    std::cout << "| file | bytes | picload | median | beyond the ordinary picture | preview | "
                 "median | beyond |\n"
              << "| --- | --- | --- | --- | --- | --- | --- | --- |\n";
    for (const Row& row : rows) {
        std::cout << "| " << row.name << " | " << row.bytes;
        for (const int preview : {0, 1})
            std::cout << " | " << row.outcome[preview] << " | "
                      << bench::formatNumber(row.ms[preview], 1) << " ms | "
                      << bench::formatNumber(row.extraMb[preview], 1) << " MB";
        std::cout << " |\n";
    }
    std::cout << "goal: each within " << bench::formatNumber(timeGoalMs, 0) << " ms and "
              << bench::formatNumber(memoryGoalMb, 0)
              << " MB beyond the ordinary picture: " << (met ? "met" : "MISSED") << '\n';
    return met ? 0 : 1;
}
