// Loading a 6000 x 4000 JPEG through the picture loader, which decodes only the
// part the picture area can show, against Qt's QImageReader decoding all of it.
// Each side runs in a fresh process of its own, so that its peak memory above
// the process's baseline can be read; times are medians of several loads.
//   build/bench/jpeg_bench [loads]
#include "graphics/pictureloader.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int width = 6000;
constexpr int height = 4000;

// A photograph-like picture: smooth light with grain, so that the entropy coder has work.
void writeTestJpeg(const std::string& path) {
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
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    QRandomGenerator grain(42);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const int noise = int(grain.bounded(24)) - 12;
            const int light = (x * 180 / width + y * 60 / height + ((x / 40 + y / 40) % 3) * 10);
            row[3 * x] = JSAMPLE(std::clamp(light + noise, 0, 255));
            row[3 * x + 1] = JSAMPLE(std::clamp(light * 3 / 4 + noise, 0, 255));
            row[3 * x + 2] = JSAMPLE(std::clamp(255 - light / 2 + noise, 0, 255));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// One side of the comparison, in its own process: prints the median time in
// milliseconds and the peak memory above the baseline in kB.
int measure(const std::string& side, const QString& path, int loads) {
    const long baselineKb = statusKb("VmRSS:");
    std::vector<double> times;
    for (int i = 0; i < loads; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QSize shown;
        if (side == "ours") {
            shown = graphics::loadPicture(path).pixels.size();
        } else {
            QImageReader reader(path);
            reader.setAllocationLimit(0);
            shown = reader.read().size();
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (shown.isEmpty())
            return 2;
    }
    std::sort(times.begin(), times.end());
    std::printf("%f %ld\n", times[times.size() / 2], statusKb("VmHWM:") - baselineKb);
    return 0;
}

struct Figures {
    double ms = 0;
    long peakKb = 0;
};

Figures runSide(const char* self, const std::string& side, const std::string& path, int loads) {
    const std::string output = path + "." + side;
    const std::string count = std::to_string(loads);
    std::vector<char*> args{const_cast<char*>(self),
                            const_cast<char*>("--side"),
                            const_cast<char*>(side.c_str()),
                            const_cast<char*>(path.c_str()),
                            const_cast<char*>(count.c_str()),
                            const_cast<char*>(output.c_str()),
                            nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, args.data(), environ) != 0 ||
        waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the %s side failed\n", side.c_str());
        std::exit(2);
    }
    Figures figures;
    std::ifstream(output) >> figures.ms >> figures.peakKb;
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--side") {
        QCoreApplication application(argc, argv);
        std::freopen(argv[5], "w", stdout);
        return measure(argv[2], QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    }
    const int loads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir folder;
    const std::string path = folder.filePath("bench.jpg").toStdString();
    writeTestJpeg(path);

    const Figures ours = runSide(argv[0], "ours", path, loads);
    const Figures qt = runSide(argv[0], "qt", path, loads);
    const double ratio = ours.ms / qt.ms;
    const long limitKb = 2000L * 2000 * 4 / 1024 + 20 * 1024;
    std::printf("6000 x 4000 JPEG, median of %d loads\n", loads);
    std::printf("  picture loader: %8.1f ms, peak %6ld kB above baseline\n", ours.ms, ours.peakKb);
    std::printf("  QImageReader:   %8.1f ms, peak %6ld kB above baseline\n", qt.ms, qt.peakKb);
    std::printf("  time ratio: %.3f (goal <= 0.35); memory goal <= %ld kB\n", ratio, limitKb);
    const bool met = ratio <= 0.35 && ours.peakKb <= limitKb;
    std::printf("  %s\n", met ? "goals met" : "goals MISSED");
    return met ? 0 : 1;
}
