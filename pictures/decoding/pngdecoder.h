#pragma once

#include "pictures/picture.h"

#include <QByteArray>
#include <QSize>

#include <optional>
#include <stop_token>

namespace pictures {

// Decodes a PNG that another file carries (an icon's image, a metafile's
// bitmap) row by row, keeping only the pixels it delivers, in ARGB32 not
// premultiplied, as the bitmap reader does: for an empty `wholeWithin` the
// visible top-left part at full size, reading no row below it unless the
// picture is interlaced; otherwise the whole picture, reduced while it is read
// to twice the size that fits within `wholeWithin` or more (wholeAtFullSize:
// none). A PNG any of whose chunks runs past its data, or that has no end
// chunk, is refused before libpng reads it. Nothing when the data does not
// hold such a PNG of at most embeddedPixelLimit pixels, or when its image data
// is damaged or ends early. Throws
// PreviewAbandoned once `abandon` is asked to stop, which it looks at row by
// row.
std::optional<DecodedPicture> decodePng(const QByteArray& bytes, QSize wholeWithin,
                                        const std::stop_token& abandon = {});

} // namespace pictures
