#pragma once

#include "pictures/picture.h"

#include <QByteArray>

namespace pictures {

// Reads an enhanced metafile (EMF) or a placeable Windows metafile (WMF) and
// draws it at the size it reports. Throws PictureError("MetaFichier incorrect")
// for bytes that are neither.
DecodedPicture readMetafile(const QByteArray& bytes);

// The same drawing at scale times that size: size is the scaled size, pixels
// its top-left part of at most visibleLimit x visibleLimit.
// Throws PreviewAbandoned once `abandon` is asked to stop.
DecodedPicture renderMetafile(const QByteArray& bytes, double scale,
                              const std::stop_token& abandon = {});

// The whole drawing, made small enough to be shown within `bound`; size is the
// size the metafile reports.
DecodedPicture previewMetafile(const QByteArray& bytes, QSize bound, std::stop_token abandon = {});

} // namespace pictures
