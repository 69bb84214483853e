/*
 * Hands the carried bytes to the decoder of the format the caller names and passes on only the
 * pixels.
 */
#include "embeddedpicture.h"

#include "pictures/jpeg/jpegreader.h"
#include "pngdecoder.h"

namespace pictures {

namespace {

QImage decodeJpegWhole(const QByteArray& data) {
    JpegDecoding how;
    how.wholeWithin = wholeAtFullSize;
    // decodePng applies this limit itself; the JPEG reader checks one only when pixelLimit is
    // above 0.
    how.pixelLimit = embeddedPixelLimit;
    try {
        return decodeJpeg(data, how).pixels;
    } catch (const PictureError&) {
        return {};
    }
}

} // namespace

QImage decodeEmbeddedPicture(const QByteArray& data, EmbeddedFormat format) {
    switch (format) {
    case EmbeddedFormat::Png: {
        const auto picture = decodePng(data, wholeAtFullSize);
        return picture ? picture->pixels : QImage();
    }
    case EmbeddedFormat::Jpeg:
        return decodeJpegWhole(data);
    }
    return {};
}

} // namespace pictures
