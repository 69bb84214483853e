#pragma once

#include "pictures/picture.h"

#include <QByteArray>

namespace pictures {

// Reads a Windows icon file (.ico) and gives its largest image, the one of most
// colours among those of that size. Throws PictureError("Image icône incorrecte")
// for bytes that are not an icon.
DecodedPicture readIcon(const QByteArray& bytes);
// The whole of that image, from enough of its pixels to show it within `bound`.
DecodedPicture previewIcon(const QByteArray& bytes, QSize bound, std::stop_token abandon = {});

} // namespace pictures
