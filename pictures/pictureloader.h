#pragma once

#include "picture.h"

#include <QString>

namespace pictures {

// The text after the last full stop of the file's own name, empty when it has none.
QString pictureExtension(const QString& path);

// Reads a picture file with the reader registered for its extension.
// Throws PictureError with the message for the user when it cannot.
DecodedPicture loadPicture(const QString& path);

// The whole picture of a file, for a preview within `bound`: reduced while it is
// read to at most about twice the size that fits (a JPEG to no less than an
// eighth of its own). Throws as loadPicture does, and PreviewAbandoned once
// `abandon` is asked to stop.
DecodedPicture previewPicture(const QString& path, QSize bound, std::stop_token abandon = {});

} // namespace pictures
