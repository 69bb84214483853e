#include "previewscheduler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <new>

namespace {

// Two threads: the preview of a newly selected file need not wait for one that
// is slow and no longer wanted, while a run through many large files takes the
// memory of two previews at most.
// Previews still being made when the application quits are waited for then,
// while what they draw with is still there.
class PreviewThreads : public QThreadPool {
public:
    PreviewThreads() {
        setMaxThreadCount(2);
        if (QCoreApplication::instance())
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                    [this] { waitForDone(); });
    }
};

QThreadPool& previewThreads() {
    static PreviewThreads threads;
    return threads;
}

// A file that does not load shows an empty pane and is never reported.
graphics::PanePreview previewOrNothing(const QString& path, QSize pane) {
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return graphics::panePreview(path, pane);
    } catch (const graphics::PictureError&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

} // namespace

PreviewScheduler::PreviewScheduler(QSize pane, QObject* parent) : QObject(parent), pane_(pane) {}

PreviewScheduler::~PreviewScheduler() {
    // What is still being made is dropped: its watcher goes with this scheduler.
    if (superseded_)
        superseded_->store(true);
}

void PreviewScheduler::request(const QString& path) {
    if (superseded_)
        superseded_->store(true);
    superseded_ = std::make_shared<std::atomic<bool>>(false);

    auto promise = std::make_shared<QPromise<graphics::PanePreview>>();
    auto* watcher = new QFutureWatcher<graphics::PanePreview>(this);
    const auto superseded = superseded_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, superseded, path] {
        watcher->deleteLater();
        if (superseded->load() || watcher->future().resultCount() == 0)
            return;
        const graphics::PanePreview preview = watcher->future().result();
        if (!preview.picture.isNull())
            emit made(path, preview);
    });
    watcher->setFuture(promise->future());
    promise->start();
    previewThreads().start([promise, superseded, path, pane = pane_] {
        // One asked for and dropped before its turn costs nothing.
        if (!superseded->load())
            promise->addResult(previewOrNothing(path, pane));
        promise->finish();
    });
}

bool PreviewScheduler::waitForPreviews(int msecs) {
    return previewThreads().waitForDone(msecs);
}
