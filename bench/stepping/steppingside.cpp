// One side of preview_stepping_bench: the dialog's preview pane asked for each
// file given in turn, one every INTERVAL milliseconds, as a user holding Down
// steps through a folder, until the last one's preview is shown. Prints the
// process's processor time once every preview asked for has been made or
// dropped, how long the last preview took from its file's selection, and how
// many previews were shown.
// Usage: preview_stepping_side INTERVAL_MS FILE...
#include "figures.h"
#include "picturepreview.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](timeval t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

constexpr int deadlineMs = 120000;

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const int interval = std::atoi(argv[1]);
    QStringList files;
    for (int i = 2; i < argc; ++i)
        files.append(QString::fromLocal8Bit(argv[i]));

    PicturePreview pane;
    int shown = 0;
    long long lastSelected = 0;
    long long lastShown = 0;
    QObject::connect(&pane, &PicturePreview::previewShown, [&](const QString& path) {
        ++shown;
        if (path == files.last()) {
            lastShown = bench::monotonicNanoseconds();
            application.quit();
        }
    });
    int next = 0;
    QTimer stepping;
    QObject::connect(&stepping, &QTimer::timeout, [&] {
        if (next == files.size() - 1) {
            stepping.stop();
            lastSelected = bench::monotonicNanoseconds();
        }
        pane.showFile(files[next++]);
    });
    stepping.start(interval);
    QTimer::singleShot(deadlineMs, &application, [&] { application.exit(1); });
    if (application.exec() != 0) {
        std::fprintf(stderr, "the last preview was not shown within %d ms\n", deadlineMs);
        return 1;
    }
    if (!PicturePreview::waitForPreviews(deadlineMs))
        return 1;
    bench::printFigure("cpu_ms", processorMs());
    bench::printFigure("last_preview_ms", double(lastShown - lastSelected) / 1e6);
    bench::printFigure("previews_shown", shown);
    return 0;
}
