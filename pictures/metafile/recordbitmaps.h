#pragma once

#include "bytereader.h"

#include <QByteArray>
#include <QImage>

namespace pictures::metafile {

// The bitmaps of metafile records, as the DIB decoder reads a metafile's
// (pictures/decoding/dib.h): a bitmap that cannot be read gives a null image.

// A device-independent bitmap whose header, masks and colour table (`info`)
// lie apart from its bits.
QImage recordBitmap(ByteReader info, ByteReader bits);
// For AlphaBlend: a 32-bit bitmap keeps its alpha bytes, which it holds
// premultiplied; other bitmaps are read as recordBitmap reads them.
QImage blendedRecordBitmap(ByteReader info, ByteReader bits);
// A bitmap header directly followed by its colour table and bits.
QImage packedRecordBitmap(ByteReader dib);
// The device-dependent Bitmap16 of old Windows metafiles; only its depths
// that need no palette of the device (1, 24 and 32 bits) are read.
QImage decodeBitmap16(ByteReader bitmap);
// The pixels that the bitmap with this header (or a packed bitmap) claims, and
// that decoding it would make; 0 for one that is not read.
qint64 dibPixels(ByteReader info);
qint64 bitmap16Pixels(ByteReader bitmap);
// The header of a band of rows of the bitmap with this header, as
// SetDIBitsToDevice carries them: its height is the band's, at most the
// bitmap's, in the bitmap's direction. Empty for a header that cannot be read.
QByteArray dibBandInfo(ByteReader info, qint64 rows);
// Whether the rows of the bitmap with this header run from the bottom up.
bool dibIsBottomUp(ByteReader info);

} // namespace pictures::metafile
