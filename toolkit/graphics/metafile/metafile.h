#pragma once

#include "graphics/picture.h"

#include <QByteArray>

namespace graphics {

// Reads an enhanced metafile (EMF) or a placeable Windows metafile (WMF) and
// draws it at the size it reports. Throws PictureError("MetaFichier incorrect")
// for bytes that are neither.
DecodedPicture readMetafile(const QByteArray& bytes);

// The same drawing at scale times that size: size is the scaled size, pixels
// its top-left part of at most visibleLimit x visibleLimit.
DecodedPicture renderMetafile(const QByteArray& bytes, double scale);

// The whole drawing, made small enough to be shown within `bound`; size is the
// size the metafile reports.
DecodedPicture previewMetafile(const QByteArray& bytes, QSize bound);

} // namespace graphics
