#pragma once

#include "picture.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace pictures {

// What the open-picture dialog's preview pane shows of a file: the whole
// picture scaled down to fit the pane, its proportions kept, and its size.
struct PanePreview {
    QImage picture;
    QString sizeText;
};

// Throws PictureError as loadPicture does, and PreviewAbandoned once `abandon`
// is asked to stop. Safe to call from any thread.
PanePreview panePreview(const QString& path, QSize pane, std::stop_token abandon = {});

} // namespace pictures
