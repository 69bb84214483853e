#pragma once

#include "pictures/picture.h"

#include <QByteArray>

namespace pictures {

// Reads a Windows bitmap file (.bmp). Throws PictureError("Image bitmap incorrecte")
// for bytes that are not one.
DecodedPicture readBitmap(const QByteArray& bytes);
// The whole bitmap, from enough of its pixels to show it within `bound`.
DecodedPicture previewBitmap(const QByteArray& bytes, QSize bound, std::stop_token abandon = {});

} // namespace pictures
