/*
 * Picks one image from an icon's directory and hands its bytes to the PNG or the bitmap decoder.
 * The choice rests on the directory's figures alone: when the chosen image does not decode, no
 * other is tried. Both entry points share this path, readIcon with an empty bound.
 */
#include "icoreader.h"

#include "pictures/decoding/bytereader.h"
#include "pictures/decoding/dib.h"
#include "pictures/decoding/pngdecoder.h"

namespace pictures {

namespace {

const char* const badIcon = "Image icône incorrecte";

struct Entry {
    qint64 area = 0;
    int bitCount = 0;
    qint64 offset = 0;
    qint64 size = 0;
};

DecodedPicture decodeIcon(const QByteArray& bytes, QSize wholeWithin,
                          const std::stop_token& abandon) {
    const ByteReader in(bytes);
    const auto reserved = in.u16(0);
    const auto type = in.u16(2);
    const auto count = in.u16(4);
    // A count that could be read means the two fields before it are there too, so they are
    // dereferenced untested.
    if (!count || *reserved != 0 || *type != 1 || *count == 0 || !in.has(6, qint64(*count) * 16))
        throw PictureError(badIcon);

    std::optional<Entry> best;
    for (int i = 0; i < *count; ++i) {
        const qint64 at = 6 + 16 * i;
        // A byte ends at 255, so 0 stands for 256.
        const int width = *in.u8(at) == 0 ? 256 : *in.u8(at);
        const int height = *in.u8(at + 1) == 0 ? 256 : *in.u8(at + 1);
        const Entry entry{qint64(width) * height, *in.u16(at + 6), *in.u32(at + 12),
                          *in.u32(at + 8)};
        if (!in.has(entry.offset, entry.size))
            continue;
        // On a full tie the earlier entry stays: 32x32 at 32 bits replaces 32x32 at 8, but not
        // another at 32.
        if (!best || entry.area > best->area ||
            (entry.area == best->area && entry.bitCount > best->bitCount))
            best = entry;
    }
    if (!best)
        throw PictureError(badIcon);

    Dib image;
    image.info = bytesFrom(bytes, best->offset, best->size);
    image.container = DibContainer::IconImage;
    // A PNG image knows its own end, which some writers do not count in the entry's size.
    auto picture = bytes.mid(best->offset, 8) == "\x89PNG\r\n\x1a\n"
                       ? decodePng(bytes.mid(best->offset), wholeWithin, abandon)
                       : decodeDib(image, wholeWithin, abandon);
    if (!picture)
        throw PictureError(badIcon);
    return *std::move(picture);
}

} // namespace

DecodedPicture readIcon(const QByteArray& bytes) {
    return decodeIcon(bytes, {}, {});
}

DecodedPicture previewIcon(const QByteArray& bytes, QSize bound, std::stop_token abandon) {
    return decodeIcon(bytes, bound, abandon);
}

} // namespace pictures
