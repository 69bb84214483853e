// The picture loader's JPEG reader against libjpeg-turbo decoding exactly the
// same pixels through its own API, and Qt's reader for reference. Every run is
// a process of its own, started in turns; each side times its decode itself.
//   1. the top-left 2000 x 2000 of a 6000 x 4000 photograph, as the picture area shows it;
//   2. the whole of it at a reduced scale, as the dialog's preview shows it;
//   3. hostile headers: a small JPEG cut right after its scan header, its frame
//      claiming a huge picture, decoded naively by libjpeg's own API and by the
//      loader, which refuses or stops where the data ends;
//   4. peak memory of progressive files of 10000 x 10000 and 20000 x 20000, whose
//      coefficients must all be held, loaded from the file.
// Usage: build/bench/jpeg_bench [rounds, 21 by default; fewer for 3. and 4.]
#include "comparison.h"
#include "numbertext.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using RowMaker = std::function<void(int y, std::vector<JSAMPLE>& row)>;

void writeJpeg(const fs::path& path, int width, int height, int quality, bool progressive,
               const RowMaker& makeRow) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(2);
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    while (info.next_scanline < info.image_height) {
        makeRow(int(info.next_scanline), row);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

// A photograph-like picture: smooth light with grain, so that the entropy coder has work.
void writePhotograph(const fs::path& path) {
    constexpr int width = 6000, height = 4000;
    std::mt19937 grain(42);
    writeJpeg(path, width, height, 90, false, [&](int y, std::vector<JSAMPLE>& row) {
        for (int x = 0; x < width; ++x) {
            const int noise = int(grain() % 24) - 12;
            const int light = x * 180 / width + y * 60 / height + ((x / 40 + y / 40) % 3) * 10;
            row[3 * x] = JSAMPLE(std::clamp(light + noise, 0, 255));
            row[3 * x + 1] = JSAMPLE(std::clamp(light * 3 / 4 + noise, 0, 255));
            row[3 * x + 2] = JSAMPLE(std::clamp(255 - light / 2 + noise, 0, 255));
        }
    });
}

// A mosaic-sized progressive gradient, from #204060 at the top to #a0c0e0 at the bottom.
void writeMosaic(const fs::path& path, int side) {
    writeJpeg(path, side, side, 85, true, [&](int y, std::vector<JSAMPLE>& row) {
        const int step = 128 * y / (side - 1);
        for (int x = 0; x < side; ++x) {
            row[3 * x] = JSAMPLE(0x20 + step);
            row[3 * x + 1] = JSAMPLE(0x40 + step);
            row[3 * x + 2] = JSAMPLE(0x60 + step);
        }
    });
}

// A real JPEG cut right after its first scan header, its frame claiming side x side.
void writeHostileHeader(const fs::path& path, int side, bool progressive) {
    writeJpeg(path, 48, 48, 90, progressive, [](int y, std::vector<JSAMPLE>& row) {
        std::fill(row.begin(), row.end(), JSAMPLE(y * 5));
    });
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::size_t i = 2;
    while (i + 4 <= bytes.size() && bytes[i] == 0xFF) {
        const unsigned marker = bytes[i + 1];
        const std::size_t next = i + 2 + (std::size_t(bytes[i + 2]) << 8 | bytes[i + 3]);
        if (marker == 0xC0 || marker == 0xC2)
            for (const std::size_t at : {i + 5, i + 7}) {
                bytes[at] = static_cast<unsigned char>(side >> 8);
                bytes[at + 1] = static_cast<unsigned char>(side & 0xFF);
            }
        if (marker == 0xDA) {
            bytes.resize(next);
            break;
        }
        i = next;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Programs {
    std::string loader, libjpeg, qt;
};

std::vector<bench::Side> sidesFor(const Programs& programs, const std::string& mode,
                                  const fs::path& file, bool withQt) {
    std::vector<bench::Side> sides{
        {"libjpeg-turbo API", {programs.libjpeg, mode, file}, {}},
        {"picture loader", {programs.loader, mode, file}, {}},
    };
    if (withQt)
        sides.push_back({"QImageReader", {programs.qt, mode, file}, {}});
    return sides;
}

double medianOf(const bench::Runs& runs, std::size_t side, const std::string& figure) {
    return bench::summarise(bench::valuesOf(runs[side], figure)).median;
}

constexpr double decodeGoal = 1.1; // at most this times libjpeg-turbo's own decode

// The picture loader is the second side, libjpeg-turbo's API the first.
bool decodeGoalMet(const std::string& what, const bench::Runs& runs) {
    const bench::Summary ratio = bench::summarise(bench::ratiosPerRound(runs, "decode_ms", 1, 0));
    const bool met = ratio.median <= decodeGoal;
    std::cout << "goal, " << what << ": picture loader's decode at most "
              << bench::formatNumber(decodeGoal, 1)
              << " x libjpeg-turbo's own: " << bench::spreadText(ratio, 3) << " x, "
              << (met ? "met" : "MISSED") << '\n';
    return met;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const fs::path here = fs::absolute(fs::path(argv[0])).parent_path();
    const Programs programs{(here / "jpeg_loader_side").string(),
                            (here / "jpeg_libjpeg_side").string(),
                            (here / "jpeg_qt_side").string()};
    const fs::path folder = fs::temp_directory_path() / ("jpeg_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path photograph = folder / "photograph-6000x4000.jpg";
    writePhotograph(photograph);

    const auto crop = sidesFor(programs, "crop", photograph, true);
    const bench::Runs cropRuns = bench::runInterleaved(crop, rounds);
    bench::printComparison(std::cout, "6000 x 4000 JPEG, top-left 2000 x 2000, decode (ms)",
                           "decode_ms", 2, crop, cropRuns, 0);
    bench::printComparison(std::cout, "the same runs, whole process (ms)", "wall_ms", 1, crop,
                           cropRuns, 0);
    bench::printComparison(std::cout, "the same runs, peak memory (MB)", "peak_mb", 1, crop,
                           cropRuns, 0);
    bool met = decodeGoalMet("crop", cropRuns);
    std::cout << '\n';

    const auto preview = sidesFor(programs, "preview", photograph, true);
    const bench::Runs previewRuns = bench::runInterleaved(preview, rounds);
    bench::printComparison(std::cout,
                           "6000 x 4000 JPEG, whole picture for a 200 x 200 preview, decode (ms)",
                           "decode_ms", 2, preview, previewRuns, 0);
    bench::printComparison(std::cout, "the same runs, peak memory (MB)", "peak_mb", 1, preview,
                           previewRuns, 0);
    met = decodeGoalMet("preview", previewRuns) && met;
    std::cout << '\n';

    struct Hostile {
        const char* name;
        int side;
        bool progressive;
        const char* mode;
        int rounds;
    };
    // Before the mosaics: a child's peak memory starts from this process's peak,
    // which writing them raises.
    // libjpeg's own API keeps the coefficients of the whole claimed picture, 1.2 GB
    // here, and walks every row of a single scan whatever data is left.
    for (const Hostile& hostile :
         {Hostile{"progressive", 20000, true, "preview", std::max(1, rounds / 7)},
          Hostile{"baseline", 65000, false, "preview", std::max(1, rounds / 3)},
          Hostile{"baseline", 65000, false, "crop", std::max(1, rounds / 3)}}) {
        const fs::path file = folder / ("hostile-" + std::string(hostile.name) + ".jpg");
        writeHostileHeader(file, hostile.side, hostile.progressive);
        const std::string title = "hostile " + std::string(hostile.name) + " header of " +
                                  std::to_string(fs::file_size(file)) + " bytes claiming " +
                                  std::to_string(hostile.side) + " x " +
                                  std::to_string(hostile.side) + ", " + hostile.mode;
        const auto sides = sidesFor(programs, hostile.mode, file, false);
        const bench::Runs runs = bench::runInterleaved(sides, hostile.rounds);
        bench::printComparison(std::cout, title + ", decode (ms)", "decode_ms", 2, sides, runs, 0);
        bench::printComparison(std::cout, "the same runs, peak memory (MB)", "peak_mb", 1, sides,
                               runs, 0);
        std::cout << "picture loader: "
                  << (medianOf(runs, 1, "refused") > 0
                          ? "refused"
                          : "loaded, " + bench::formatNumber(medianOf(runs, 1, "shown_pixels"), 0) +
                                " pixels")
                  << "\n\n";
        fs::remove(file);
    }
    for (const int side : {10000, 20000}) {
        const std::string size = std::to_string(side) + " x " + std::to_string(side);
        const fs::path mosaic = folder / ("progressive-" + std::to_string(side) + ".jpg");
        writeMosaic(mosaic, side);
        const auto load = sidesFor(programs, "load", mosaic, false);
        const bench::Runs loadRuns = bench::runInterleaved(load, std::max(1, rounds / 7));
        bench::printComparison(std::cout, "progressive " + size + " JPEG, loaded, peak memory (MB)",
                               "peak_mb", 1, load, loadRuns, 0);
        bench::printComparison(std::cout, "the same runs, file read and decode (ms)", "load_ms", 1,
                               load, loadRuns, 0);
        fs::remove(mosaic);
        std::cout << '\n';
    }
    fs::remove_all(folder);
    return met ? 0 : 1;
}
