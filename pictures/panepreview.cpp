/*
 * Decodes a preview, shrinks it if it exceeds the pane, and captions it with the picture's own
 * size.
 */
#include "panepreview.h"

#include "pictureloader.h"

namespace pictures {

PanePreview panePreview(const QString& path, QSize pane, std::stop_token abandon) {
    const DecodedPicture picture = previewPicture(path, pane, std::move(abandon));
    QImage shown = picture.pixels;
    // A preview that already fits is left alone, not enlarged.
    if (shown.width() > pane.width() || shown.height() > pane.height())
        shown = shown.scaled(pane, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {shown,
            QStringLiteral("%1 × %2 pixels").arg(picture.size.width()).arg(picture.size.height())};
}

} // namespace pictures
