/*
 * Checks a bitmap file's "BM" mark and the pixel offset stored at byte 10, then has decodeDib read
 * the picture from byte 14 on.
 */
#include "bmpreader.h"

#include "bytereader.h"
#include "dib.h"

namespace graphics {

DecodedPicture readBitmap(const QByteArray& bytes) {
    const ByteReader in(bytes);
    const auto offBits = in.u32(10);
    if (!offBits || bytes.left(2) != "BM")
        throw PictureError("Image bitmap incorrecte");
    auto picture = decodeDib(in, DibPlace{14, *offBits, false});
    if (!picture)
        throw PictureError("Image bitmap incorrecte");
    return *std::move(picture);
}

} // namespace graphics
