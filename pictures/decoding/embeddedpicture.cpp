#include "embeddedpicture.h"

#include "pictures/jpeg/jpegreader.h"
#include "pngdecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace pictures {

namespace {

QImage decodeBitmapWithQt(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(int(embeddedPixelLimit * 4 >> 20));
    const auto tooLarge = [](QSize size) {
        return qint64(size.width()) * size.height() > embeddedPixelLimit;
    };
    // Qt gives no size before reading a bitmap stored top down; its allocation
    // limit bounds that one.
    const QSize size = reader.size();
    if (size.isValid() && tooLarge(size))
        return {};
    // Qt decodes into the image it is given when its size and format are the
    // ones it needs; cleared first, the pixels that run-length data skips or
    // that end early are index or colour 0 instead of whatever was in memory.
    QImage image;
    if (size.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(size, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image) || tooLarge(image.size()))
        return {};
    return image;
}

QImage decodeJpegWhole(const QByteArray& data) {
    JpegDecoding how;
    how.wholeWithin = wholeAtFullSize;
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
    case EmbeddedFormat::Bmp:
        return decodeBitmapWithQt(data);
    }
    return {};
}

} // namespace pictures
