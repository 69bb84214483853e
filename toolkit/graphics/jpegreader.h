#pragma once

#include "picture.h"

#include <QByteArray>

namespace graphics {

// Reads a JPEG file through libjpeg, at full size in 24-bit colour, decoding only
// the top-left part that can be seen. Throws PictureError("Erreur JPEG #n"), n the
// library's message number, when the header cannot be read.
DecodedPicture readJpeg(const QByteArray& bytes);

} // namespace graphics
