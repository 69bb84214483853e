#pragma once

#include <QByteArray>
#include <QImage>

namespace pictures {

// The most pixels a picture carried inside another file (an icon's PNG image, a
// metafile's bitmap) may have: 64 MB of 32-bit pixels.
inline constexpr qint64 embeddedPixelLimit = 4096LL * 4096;

enum class EmbeddedFormat { Png, Jpeg };

// Decodes a picture that another file carries (a metafile bitmap's JPEG or
// PNG bits), in the format that file gives it, never guessed from its bytes,
// whole and at a cost bounded by its data: a PNG through decodePng, a JPEG
// through the JPEG reader and its bounds. A null image when the data does not
// hold a picture of at most embeddedPixelLimit pixels.
QImage decodeEmbeddedPicture(const QByteArray& data, EmbeddedFormat format);

} // namespace pictures
