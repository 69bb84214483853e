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
// while what they draw with is still there; the dialog that asked for them has
// gone by then, and asked them to stop.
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

// A file that does not load shows an empty pane and is never reported; nor is a
// preview that its reader stopped once it was no longer wanted.
pictures::PanePreview previewOrNothing(const QString& path, QSize pane, std::stop_token abandon) {
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return pictures::panePreview(path, pane, std::move(abandon));
    } catch (const pictures::PictureError&) {
    } catch (const pictures::PreviewAbandoned&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

} // namespace

PreviewScheduler::PreviewScheduler(QSize pane, QObject* parent) : QObject(parent), pane_(pane) {}

PreviewScheduler::~PreviewScheduler() {
    // What is still being made stops: its watcher goes with this scheduler, and
    // the program that quits waits for nothing but the rows under way.
    superseded_.request_stop();
}

void PreviewScheduler::request(const QString& path) {
    superseded_.request_stop();
    superseded_ = std::stop_source();

    auto promise = std::make_shared<QPromise<pictures::PanePreview>>();
    auto* watcher = new QFutureWatcher<pictures::PanePreview>(this);
    const std::stop_token superseded = superseded_.get_token();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, superseded, path] {
        watcher->deleteLater();
        if (superseded.stop_requested() || watcher->future().resultCount() == 0)
            return;
        const pictures::PanePreview preview = watcher->future().result();
        if (!preview.picture.isNull())
            emit made(path, preview);
    });
    watcher->setFuture(promise->future());
    promise->start();
    previewThreads().start([promise, superseded, path, pane = pane_] {
        // One asked for and dropped before its turn costs nothing; one dropped
        // while it is made stops within a row or a record.
        if (!superseded.stop_requested())
            promise->addResult(previewOrNothing(path, pane, superseded));
        promise->finish();
    });
}

bool PreviewScheduler::waitForPreviews(int msecs) {
    return previewThreads().waitForDone(msecs);
}
