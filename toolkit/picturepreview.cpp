#include "picturepreview.h"

#include "graphics/pictureloader.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <new>

namespace {

constexpr int paneSize = 200;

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

void PicturePreview::showFile(const QString& path) {
    picture_->clear();
    size_->clear();
    if (!QFileInfo(path).isFile())
        return;
    try {
        const graphics::DecodedPicture picture =
            graphics::previewPicture(path, QSize(paneSize, paneSize));
        QPixmap pixmap = QPixmap::fromImage(picture.pixels);
        if (pixmap.width() > paneSize || pixmap.height() > paneSize)
            pixmap =
                pixmap.scaled(paneSize, paneSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture_->setPixmap(pixmap);
        size_->setText(
            QStringLiteral("%1 × %2 pixels").arg(picture.size.width()).arg(picture.size.height()));
    } catch (const graphics::PictureError&) {
        // A file that does not load shows an empty pane and is never reported.
    } catch (const std::bad_alloc&) {
    }
}

QPixmap PicturePreview::shownPicture() const {
    return picture_->pixmap();
}

QString PicturePreview::sizeText() const {
    return size_->text();
}
