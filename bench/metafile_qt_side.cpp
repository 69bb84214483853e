// The peer of metafile_bench: the same drawing as a sample metafile, given to
// Qt's painter directly, as a program drawing it by itself would, on a picture
// of 2000 x 2000. Gives up after a deadline, and says so if Qt fails.
//   metafile_qt_side SAMPLE-NUMBER DEADLINE-SECONDS
// The samples are numbered as metafile_bench lists them: the hostile ones,
// the dearest ones still drawn, then the dense ones.
#include "figures.h"
#include "samplemetafiles.h"

#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// Qt's painter may fail on what it is given; that is the peer's result.
void reportFailure(int) {
    static const char line[] =
        "figure failed 1\nfigure timed_out 0\nfigure draw_ms 0\nfigure own_peak_mb 0\n";
    (void)!write(STDOUT_FILENO, line, sizeof line - 1);
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::vector<SampleMetafile> samples = hostileMetafiles();
    for (auto group : {dearestMetafiles, denseMetafiles}) {
        for (SampleMetafile& sample : group()) {
            samples.push_back(std::move(sample));
        }
    }
    const size_t which = size_t(std::atoi(argv[1]));
    if (which >= samples.size())
        return 2;
    const auto deadline = std::chrono::seconds(std::atoi(argv[2]));
    std::signal(SIGSEGV, reportFailure);
    std::signal(SIGBUS, reportFailure);

    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    const long long start = bench::monotonicNanoseconds();
    std::thread watch([&] {
        std::unique_lock<std::mutex> waiting(lock);
        if (!finished.wait_for(waiting, deadline, [&] { return done; })) {
            bench::printFigure("timed_out", 1);
            bench::printFigure("failed", 0);
            bench::printFigure("draw_ms", double(bench::monotonicNanoseconds() - start) / 1e6);
            bench::printFigure("own_peak_mb", bench::ownPeakMegabytes());
            std::fflush(stdout);
            _exit(0);
        }
    });
    QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        samples[which].paint(painter);
    }
    const double elapsed = double(bench::monotonicNanoseconds() - start) / 1e6;
    {
        std::lock_guard<std::mutex> ended(lock);
        done = true;
    }
    finished.notify_one();
    watch.join();
    bench::printFigure("draw_ms", elapsed);
    bench::printFigure("timed_out", 0);
    bench::printFigure("failed", 0);
    bench::printFigure("own_peak_mb", bench::ownPeakMegabytes());
    return 0;
}
