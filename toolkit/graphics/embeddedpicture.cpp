#include "embeddedpicture.h"

#include "jpegreader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace graphics {

namespace {

// Libpng allocates each chunk at the length it claims, before reading it, and
// Qt's allocation limit covers only the picture.
bool chunksFitTheirData(const QByteArray& png) {
    constexpr qsizetype signatureSize = 8;
    constexpr qsizetype chunkFrame = 12; // length, type and checksum
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return false;
    qsizetype at = signatureSize;
    while (png.size() - at >= chunkFrame) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > quint64(png.size() - at - chunkFrame))
            return false;
        if (QByteArrayView(png).sliced(at + 4, 4) == "IEND")
            return true;
        at += chunkFrame + qsizetype(length);
    }
    return false;
}

QImage decodeWithQt(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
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
    case EmbeddedFormat::Png:
        return chunksFitTheirData(data) ? decodeWithQt(data, "PNG") : QImage();
    case EmbeddedFormat::Jpeg:
        return decodeJpegWhole(data);
    case EmbeddedFormat::Bmp:
        return decodeWithQt(data, "BMP");
    }
    return {};
}

} // namespace graphics
