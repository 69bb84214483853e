#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// PNG files and chunks of chosen contents, for the readers of the PNG images
// that icons and metafiles carry.
namespace fixtures {

QByteArray encodePng(const QImage& image);

// A chunk of the given type and data whose length field says `claimed`, with
// its checksum right.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data, uint32_t claimed);

// The PNG with a chunk put right before its end chunk.
QByteArray withPngChunkBeforeTheEnd(const QByteArray& png, const QByteArray& type,
                                    const QByteArray& data, uint32_t claimed);

// The PNG with its header claiming another size.
QByteArray pngClaimingSize(const QByteArray& png, QSize size);

// How pngOfSamples lays a PNG out: the header's fields, and with `rowsHeld`
// below the height, image data that ends, in whole chunks, after that many rows.
struct PngLayout {
    QSize size;
    int colourType = 6; // 0 grey, 2 RGB, 4 grey and alpha, 6 RGBA
    int bitDepth = 8;   // 8 or 16
    bool interlaced = false;
    int rowsHeld = -1;
};

// A PNG of the given samples, row after row, big-endian at 16 bits, written
// here rather than by Qt, which writes neither interlaced pictures nor rows
// wider than libpng's default limit.
QByteArray pngOfSamples(const PngLayout& layout, const QByteArray& samples);

// The samples of an ARGB32 picture for colour type 6 at 8 bits.
QByteArray rgbaSamples(const QImage& image);

} // namespace fixtures
