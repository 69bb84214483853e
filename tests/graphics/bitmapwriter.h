#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <cstdint>

// Writes bitmaps and icons of chosen layouts, so that tests know every pixel.
namespace fixtures {

struct BitmapLayout {
    uint32_t headerSize = 40; // 12 (core), 16 to 64 (info, OS/2), 108 (V4), 124 (V5)
    int bitCount = 24;
    uint32_t compression = 0; // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    QList<uint32_t> masks;    // red, green, blue (, alpha) for bit fields
    bool topDown = false;
    QList<QRgb> palette; // for 1 to 8 bits
};

// The colour bits (and palette) of `indices` or `pixels` in the given layout.
// Pixels of palette layouts are the indices held in the image's red channel.
QByteArray dibBits(const QImage& image, const BitmapLayout& layout);

// The header, masks and palette of a DIB whose bits are `bitsSize` bytes long.
QByteArray dibHeader(QSize size, const BitmapLayout& layout, qsizetype bitsSize,
                     int heightFactor = 1);

// A whole .bmp file.
QByteArray bitmapFile(const QImage& image, const BitmapLayout& layout);
// A whole .bmp file around given, already encoded bits (RLE streams, for instance).
QByteArray bitmapFileWithBits(QSize size, const BitmapLayout& layout, const QByteArray& bits);

// An icon image: DIB header with doubled height, colour bits, then the AND mask
// (set where `transparent` holds).
QByteArray iconImage(const QImage& image, const BitmapLayout& layout, const QImage& transparent);

struct IconEntry {
    QSize size;
    int bitCount = 32;
    QByteArray data;
};
QByteArray iconFile(const QList<IconEntry>& entries);

// A small picture with a different colour at every pixel.
QImage patternImage(int width, int height);

} // namespace fixtures
