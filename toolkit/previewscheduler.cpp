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
// When the application quits, the previews still being made are asked to stop
// and waited for, while what they draw with is still there: the process ends
// within a row or a record of each, not once a preview nobody will see is made.
class PreviewThreads : public QThreadPool {
public:
    PreviewThreads() {
        setMaxThreadCount(2);
        if (QCoreApplication::instance())
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
                quitting_.request_stop();
                waitForDone();
            });
    }

    std::stop_token quitting() const { return quitting_.get_token(); }

private:
    std::stop_source quitting_;
};

PreviewThreads& previewThreads() {
    static PreviewThreads threads;
    return threads;
}

// A file that does not load shows an empty pane and is never reported; nor is a
// preview that its reader stopped once it was no longer wanted.
graphics::PanePreview previewOrNothing(const QString& path, QSize pane, std::stop_token abandon) {
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return graphics::panePreview(path, pane, std::move(abandon));
    } catch (const graphics::PictureError&) {
    } catch (const graphics::PreviewAbandoned&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

} // namespace

PreviewScheduler::PreviewScheduler(QSize pane, QObject* parent) : QObject(parent), pane_(pane) {}

PreviewScheduler::~PreviewScheduler() {
    // What is still being made is dropped: its watcher goes with this scheduler.
    superseded_.request_stop();
}

void PreviewScheduler::request(const QString& path) {
    superseded_.request_stop();
    superseded_ = std::stop_source();

    auto promise = std::make_shared<QPromise<graphics::PanePreview>>();
    auto* watcher = new QFutureWatcher<graphics::PanePreview>(this);
    const std::stop_token superseded = superseded_.get_token();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, superseded, path] {
        watcher->deleteLater();
        if (superseded.stop_requested() || watcher->future().resultCount() == 0)
            return;
        const graphics::PanePreview preview = watcher->future().result();
        if (!preview.picture.isNull())
            emit made(path, preview);
    });
    watcher->setFuture(promise->future());
    promise->start();
    previewThreads().start([promise, stop = superseded_, path, pane = pane_]() mutable {
        // The application quitting stops it as another file's selection does.
        const std::stop_callback onQuit(previewThreads().quitting(),
                                        [&stop] { stop.request_stop(); });
        // One asked for and dropped before its turn costs nothing; one dropped
        // while it is made stops within a row or a record.
        if (!stop.stop_requested())
            promise->addResult(previewOrNothing(path, pane, stop.get_token()));
        promise->finish();
    });
}

bool PreviewScheduler::waitForPreviews(int msecs) {
    return previewThreads().waitForDone(msecs);
}
