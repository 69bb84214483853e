#pragma once

#include "pictures/picture.h"

#include <QByteArrayView>
#include <QSize>

#include <optional>
#include <stop_token>

namespace pictures {

// What holds a device-independent bitmap decides what is made of the parts
// it leaves out.
enum class DibContainer {
    // A bitmap file: every part its header declares must be there.
    BitmapFile,
    // An icon's image, whose height counts both the colour bits and the AND
    // mask that follows them.
    IconImage,
    // A metafile record, whose bitmap draws whatever it leaves out: a colour
    // table missing where the depth needs one stands for black and white at
    // one bit and for the grey of each index deeper, missing bit-field masks
    // for 5-5-5 or 8-8-8, rows cut short for zeros (as long as the zeros are
    // at most 4 MB or 16 times the bits held; beyond, the bitmap is not read).
    // It may hold JPEG or PNG bits, and at most embeddedPixelLimit pixels.
    MetafileRecord,
};

// A device-independent bitmap: `info` from its header on, with the bit masks
// and the colour table that follow the header, and its colour bits (an
// icon's AND mask after them). Bitmap files and metafile records give the
// bits apart; icons and packed bitmaps keep them right behind the colour
// table, in `info`.
struct Dib {
    QByteArrayView info;
    std::optional<QByteArrayView> bits;
    DibContainer container = DibContainer::BitmapFile;
    // How far into `info` the header and its colour table may reach, where
    // the container says (a bitmap file: up to its bits). A core header gives
    // no number of colours: its table holds what fits there, or 1 << bits.
    std::optional<qint64> tableRoom;
    // AlphaBlend's source: a 32-bit bitmap keeps its alpha bytes, its colours
    // premultiplied by them as they are stored.
    bool premultipliedAlpha = false;
};

// The size a bitmap's header gives, and whether its rows run from the bottom
// up; nothing for a header that is not read.
struct DibSize {
    qint64 width = 0;
    qint64 height = 0;
    bool bottomUp = true;
};
std::optional<DibSize> dibSize(const Dib& dib);

// Decodes the bitmap's visible top-left part or, when `wholeWithin` is given,
// the whole bitmap from every n-th pixel of every n-th row, n as large as
// leaves it twice that size (wholeAtFullSize: the whole bitmap). Pixels are
// ARGB32 (premultiplied for an AlphaBlend source of 32 bits), transparent
// where run-length data skips them. Whole at full size, a
// metafile's bitmap of up to 8 bits without run-length data keeps its
// indices (Format_Indexed8, its colour table as long as its depth names),
// which a monochrome brush colours anew. Nothing when the bytes do not hold a
// bitmap that can be read: bad header fields, a colour table or pixels cut
// short, a compression that is not supported. Throws PreviewAbandoned once
// `abandon` is asked to stop.
std::optional<DecodedPicture> decodeDib(const Dib& dib, QSize wholeWithin = {},
                                        const std::stop_token& abandon = {});

} // namespace pictures
