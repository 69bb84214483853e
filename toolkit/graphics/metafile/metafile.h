#pragma once

#include "graphics/picture.h"

#include <QByteArray>

namespace graphics {

// Reads an enhanced metafile (EMF) or a placeable Windows metafile (WMF) and
// draws it at the size it reports. Throws PictureError("MetaFichier incorrect")
// for bytes that are neither.
DecodedPicture readMetafile(const QByteArray& bytes);

} // namespace graphics
