#include "pngwriter.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace fixtures {

namespace {

uint32_t crc32(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

QByteArray bigEndian(uint32_t value) {
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

constexpr qsizetype signatureSize = 8;
constexpr qsizetype endChunkSize = 12;

} // namespace

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data, uint32_t claimed) {
    return bigEndian(claimed) + type + data + bigEndian(crc32(type + data));
}

QByteArray withPngChunkBeforeTheEnd(const QByteArray& png, const QByteArray& type,
                                    const QByteArray& data, uint32_t claimed) {
    const qsizetype end = png.size() - endChunkSize;
    return png.left(end) + pngChunk(type, data, claimed) + png.mid(end);
}

QByteArray pngClaimingSize(const QByteArray& png, QSize size) {
    // The header chunk comes first: its length and type, then 13 bytes.
    const qsizetype headerData = signatureSize + 8;
    QByteArray header = png.mid(headerData, 13);
    qToBigEndian(uint32_t(size.width()), header.data());
    qToBigEndian(uint32_t(size.height()), header.data() + 4);
    return png.left(signatureSize) + pngChunk("IHDR", header, 13) + png.mid(headerData + 13 + 4);
}

} // namespace fixtures
