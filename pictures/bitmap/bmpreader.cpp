#include "bmpreader.h"

#include "pictures/decoding/bytereader.h"
#include "pictures/decoding/dib.h"

namespace pictures {

namespace {

DecodedPicture decodeBitmap(const QByteArray& bytes, QSize wholeWithin,
                            const std::stop_token& abandon) {
    const ByteReader in(bytes);
    const auto offBits = in.u32(10);
    if (!offBits || bytes.left(2) != "BM")
        throw PictureError("Image bitmap incorrecte");
    auto picture = decodeDib(in, DibPlace{14, *offBits, false}, wholeWithin, abandon);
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
