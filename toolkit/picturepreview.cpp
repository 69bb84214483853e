#include "picturepreview.h"

#include "graphics/panepreview.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QPixmap>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>

#include <new>

namespace {

constexpr int paneSize = 200;

// Two threads: the preview of a newly selected file need not wait for one that
// is slow and no longer wanted, while a run through many large files takes the
// memory of two previews at most.
class PreviewThreads : public QThreadPool {
public:
    PreviewThreads() { setMaxThreadCount(2); }
};

QThreadPool& previewThreads() {
    static PreviewThreads threads;
    return threads;
}

// A file that does not load shows an empty pane and is never reported.
graphics::PanePreview previewOrNothing(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return graphics::panePreview(path, QSize(paneSize, paneSize));
    } catch (const graphics::PictureError&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

} // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), picture_(new QLabel(this)), size_(new QLabel(this)) {
    setObjectName(QStringLiteral("preview"));
    picture_->setObjectName(QStringLiteral("previewPicture"));
    size_->setObjectName(QStringLiteral("previewSize"));
    picture_->setFixedSize(paneSize, paneSize);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    size_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_);
    layout->addWidget(size_);
    layout->addStretch();
}

PicturePreview::~PicturePreview() {
    // What is still being made is dropped: its watcher goes with this pane.
    if (superseded_)
        superseded_->store(true);
}

void PicturePreview::showFile(const QString& path) {
    picture_->clear();
    size_->clear();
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
        const graphics::PanePreview made = watcher->future().result();
        if (made.picture.isNull())
            return;
        picture_->setPixmap(QPixmap::fromImage(made.picture));
        size_->setText(made.sizeText);
        emit previewShown(path);
    });
    watcher->setFuture(promise->future());
    promise->start();
    previewThreads().start([promise, superseded, path] {
        // One asked for and dropped before its turn costs nothing.
        if (!superseded->load())
            promise->addResult(previewOrNothing(path));
        promise->finish();
    });
}

QPixmap PicturePreview::shownPicture() const {
    return picture_->pixmap();
}

QString PicturePreview::sizeText() const {
    return size_->text();
}

bool PicturePreview::waitForPreviews(int msecs) {
    return previewThreads().waitForDone(msecs);
}

bool PicturePreview::previewsUnderWay() {
    return !previewThreads().waitForDone(0);
}
