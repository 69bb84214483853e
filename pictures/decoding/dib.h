#pragma once

#include "bytereader.h"
#include "pictures/picture.h"

#include <optional>

namespace pictures {

// Where a device-independent bitmap sits: behind a bitmap file's header, or
// as an icon's image, whose height counts both the colour bits and the AND
// mask that follows them.
struct DibPlace {
    qint64 headerOffset = 0;
    // Start of the colour bits as a bitmap file gives it; 0 for "right after the palette".
    qint64 pixelOffset = 0;
    bool iconImage = false;
};

// Decodes the bitmap's visible top-left part or, when `wholeWithin` is given,
// the whole bitmap from every n-th pixel of every n-th row, n as large as
// leaves it twice that size. Nothing when the bytes do not hold a bitmap that
// can be read: bad header fields, a palette or pixels cut short, a compression
// that is not supported. Throws PreviewAbandoned once `abandon` is asked to stop.
std::optional<DecodedPicture> decodeDib(const ByteReader& bytes, const DibPlace& place,
                                        QSize wholeWithin = {},
                                        const std::stop_token& abandon = {});

} // namespace pictures
