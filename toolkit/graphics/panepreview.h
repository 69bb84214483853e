#pragma once

#include "picture.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace graphics {

// What the open-picture dialog's preview pane shows of a file: the whole
// picture scaled down to fit the pane, its proportions kept, and its size.
struct PanePreview {
    QImage picture;
    QString sizeText;
};

// Throws PictureError as loadPicture does. Safe to call from any thread.
PanePreview panePreview(const QString& path, QSize pane);

} // namespace graphics
