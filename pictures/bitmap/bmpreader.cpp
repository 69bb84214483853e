/*
 * Splits a bitmap file into the header block, colour bits and table room that decodeDib works
 * from, and turns its empty result into a PictureError. Full reading and preview share this path,
 * the former with no bound.
 */
#include "bmpreader.h"

#include "pictures/decoding/bytereader.h"
#include "pictures/decoding/dib.h"

namespace pictures {

namespace {

DecodedPicture decodeBitmap(const QByteArray& bytes, QSize wholeWithin,
                            const std::stop_token& abandon) {
    constexpr qint64 fileHeaderSize = 14;
    // A successful read here also proves that all 14 bytes of the file header are present.
    const auto offBits = ByteReader(bytes).u32(10);
    if (!offBits || bytes.left(2) != "BM")
        throw PictureError("Image bitmap incorrecte");
    // The colour bits start where the file header says, or right after the
    // colour table when it says 0.
    Dib dib;
    dib.info = bytesFrom(bytes, fileHeaderSize);
    if (*offBits > 0)
        dib.bits = bytesFrom(bytes, *offBits);
    // Limits a 12-byte header's table: bits at 74 leave 60 bytes, thus 48 for 16 three-byte
    // colours.
    if (*offBits > fileHeaderSize)
        dib.tableRoom = *offBits - fileHeaderSize;
    auto picture = decodeDib(dib, wholeWithin, abandon);
    if (!picture)
        throw PictureError("Image bitmap incorrecte");
    return *std::move(picture);
}

} // namespace

DecodedPicture readBitmap(const QByteArray& bytes) {
    return decodeBitmap(bytes, {}, {});
}

DecodedPicture previewBitmap(const QByteArray& bytes, QSize bound, std::stop_token abandon) {
    return decodeBitmap(bytes, bound, abandon);
}

} // namespace pictures
