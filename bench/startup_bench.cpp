// Start-up to the first paint of the main window, and peak memory, for
// Scopelune's window and for a plain Qt window of the same size. Each start is
// a fresh process, timed from just before it is spawned to the moment its
// window receives its first paint event; the figures are the medians of
// several starts, taken alternately. Run it on an X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/startup_bench [starts]
#include "programrun.h"
#include "tform1.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spawn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Writes the time since the spawn at the window's first paint, then ends the loop.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long spawnedNs) : spawnedNs_(spawnedNs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::printf("%lld\n", nowNs() - spawnedNs_);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long spawnedNs_;
    bool seen_ = false;
};

int runScopelune(int argc, char** argv, long long spawnedNs) {
    FirstPaint watcher(spawnedNs);
    return runProgram(argc, argv, [&](TForm1& form) { form.installEventFilter(&watcher); });
}

int runPlain(int argc, char** argv, long long spawnedNs) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre Qt"));
    window.move(198, 107);
    window.resize(792, 549);
    FirstPaint watcher(spawnedNs);
    window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}

struct Sample {
    double milliseconds = 0;
    double peakMegabytes = 0;
};

bool spawnOnce(const char* self, const char* mode, Sample& sample) {
    int output[2];
    if (pipe(output) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const std::string spawned = std::to_string(nowNs());
    const char* childArgs[] = {self, "--child", mode, spawned.c_str(), nullptr};
    pid_t child = 0;
    const int failed =
        posix_spawn(&child, self, &actions, nullptr, const_cast<char* const*>(childArgs), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (failed != 0) {
        close(output[0]);
        return false;
    }
    std::string text;
    char buffer[64];
    ssize_t count = 0;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, std::size_t(count));
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || text.empty()) {
        return false;
    }
    sample.milliseconds = std::strtoll(text.c_str(), nullptr, 10) / 1e6;
    sample.peakMegabytes = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child") {
        const long long spawnedNs = std::strtoll(argv[3], nullptr, 10);
        int childArgc = 1;
        return std::string(argv[2]) == "scopelune" ? runScopelune(childArgc, argv, spawnedNs)
                                                   : runPlain(childArgc, argv, spawnedNs);
    }

    const int starts = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* modes[] = {"plain", "scopelune"};
    std::vector<double> times[2], peaks[2];
    for (int start = 0; start < starts; ++start) {
        for (int mode = 0; mode < 2; ++mode) {
            Sample sample;
            if (!spawnOnce("/proc/self/exe", modes[mode], sample)) {
                std::fprintf(stderr, "the %s window did not start (is there an X server?)\n",
                             modes[mode]);
                return 1;
            }
            times[mode].push_back(sample.milliseconds);
            peaks[mode].push_back(sample.peakMegabytes);
        }
    }
    const double plainTime = median(times[0]), ownTime = median(times[1]);
    const double plainPeak = median(peaks[0]), ownPeak = median(peaks[1]);
    std::printf("start-up to first paint, median of %d starts\n", starts);
    std::printf("  plain Qt window   %8.1f ms   peak %7.1f MB\n", plainTime, plainPeak);
    std::printf("  Scopelune window  %8.1f ms   peak %7.1f MB\n", ownTime, ownPeak);
    std::printf("  time ratio %.2f (goal <= 1.30), extra memory %.1f MB (goal <= 10)\n",
                ownTime / plainTime, ownPeak - plainPeak);
    return 0;
}
