/*
 * Shows the scheduler's latest preview in two labels, the picture above its size text. A request
 * empties both labels and goes to the scheduler, whose `made` signal later fills them;
 * previewShown follows once both are set.
 */
#include "picturepreview.h"

#include "previewscheduler.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), picture_(new QLabel(this)), size_(new QLabel(this)),
      scheduler_(new PreviewScheduler(QSize(previewPaneSize, previewPaneSize), this)) {
    setObjectName(QStringLiteral("preview"));
    picture_->setObjectName(QStringLiteral("previewPicture"));
    size_->setObjectName(QStringLiteral("previewSize"));
    picture_->setFixedSize(previewPaneSize, previewPaneSize);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    size_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_);
    layout->addWidget(size_);
    layout->addStretch();
    connect(scheduler_, &PreviewScheduler::made, this,
            [this](const QString& path, const pictures::PanePreview& made) {
                picture_->setPixmap(QPixmap::fromImage(made.picture));
                size_->setText(made.sizeText);
                emit previewShown(path);
            });
}

void PicturePreview::showFile(const QString& path) {
    // Emptied first because `made` does not come for a file that fails to load: the pane then
    // simply stays empty.
    picture_->clear();
    size_->clear();
    scheduler_->request(path);
}

QPixmap PicturePreview::shownPicture() const {
    return picture_->pixmap();
}

QString PicturePreview::sizeText() const {
    return size_->text();
}

bool PicturePreview::waitForPreviews(int msecs) {
    // This waits for the making alone; `made` still has to come through the event loop before the
    // labels change.
    return PreviewScheduler::waitForPreviews(msecs);
}
