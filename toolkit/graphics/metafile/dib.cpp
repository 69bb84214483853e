/*
 * Turns the bitmap headers and pixel bits found in metafile records into QImages. decodeDib wraps
 * header and bits as a bitmap file in memory and lets Qt read it, or passes embedded JPEG or PNG
 * data on as it is. decodePackedDib works out where the bits start and then calls decodeDib;
 * decodeDibWithAlpha reads uncompressed 32-bit pixels itself, to keep their alpha, and leaves the
 * rest to decodeDib. decodeBitmap16 handles the older layout, which has a short header of its own.
 * Failure is reported as a null image.
 */
#include "dib.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace graphics::metafile {

namespace {

constexpr qint64 maximumPixels = 4096LL * 4096;
constexpr quint32 biBitfields = 3;
constexpr quint32 biJpeg = 4;
constexpr quint32 biPng = 5;
constexpr qsizetype coreHeaderSize = 12;
constexpr qsizetype fileHeaderSize = 14;

struct DibShape {
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    qsizetype headerSize = 0;
};

// The reader comes by value, so the caller's reading position stays where it was.
std::optional<DibShape> readShape(ByteReader in) {
    DibShape shape;
    shape.headerSize = in.u32();
    if (shape.headerSize == coreHeaderSize) {
        shape.width = in.u16();
        shape.height = in.u16();
        in.u16();
        shape.bitCount = in.u16();
    } else if (shape.headerSize >= 40) {
        shape.width = in.i32();
        shape.height = in.i32();
        in.u16();
        shape.bitCount = in.u16();
        shape.compression = in.u32();
        in.skip(12);
        shape.colorsUsed = in.u32();
    } else {
        return std::nullopt;
    }
    // A negative height means rows stored top down, so only zero is refused. The factors have at
    // most 32 bits each, so their 64-bit product cannot overflow.
    if (in.overrun() || shape.width <= 0 || shape.height == 0 ||
        shape.width * std::llabs(shape.height) > maximumPixels) {
        return std::nullopt;
    }
    return shape;
}

// Where the bits start after the header, as the bitmap file format needs it.
qsizetype colorTableSize(const DibShape& shape) {
    const qsizetype entrySize = shape.headerSize == coreHeaderSize ? 3 : 4;
    qsizetype entries = shape.colorsUsed;
    // Zero stands for the full table of that depth: a 4-bit bitmap with a 40-byte header has 16
    // entries of 4 bytes, so its bits start at 40 + 64 = 104.
    if (entries == 0 && shape.bitCount <= 8) {
        entries = qsizetype(1) << shape.bitCount;
    }
    entries = std::min<qsizetype>(entries, 256);
    // Only the 40-byte header is followed by three separate colour masks; larger headers hold them
    // inside.
    const qsizetype masks = shape.headerSize == 40 && shape.compression == biBitfields ? 12 : 0;
    return masks + entries * entrySize;
}

// Writes in little-endian order over four bytes that must already exist: 54 becomes 36 00 00 00 in
// hexadecimal.
void putU32(QByteArray& out, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// With a null format Qt finds out the format from the data itself.
QImage readImage(const QByteArray& data, const char* format) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels) {
        return {};
    }
    return reader.read();
}

} // namespace

QImage decodeDib(ByteReader info, ByteReader bits) {
    const auto shape = readShape(info);
    if (!shape || info.size() < shape->headerSize || bits.size() == 0) {
        return {};
    }
    const QByteArray bitData(bits.data(), bits.size());
    if (shape->compression == biJpeg || shape->compression == biPng) {
        return readImage(bitData, nullptr);
    }
    // Qt reads bitmap files; give it one, made of a file header, the info and
    // the bits.
    QByteArray file(fileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 2, static_cast<quint32>(fileHeaderSize + info.size() + bits.size()));
    // The bits follow the info directly: 14 + 40 = 54 for a 40-byte header without a colour table.
    putU32(file, 10, static_cast<quint32>(fileHeaderSize + info.size()));
    file.append(info.data(), info.size());
    file.append(bitData);
    return readImage(file, "BMP");
}

QImage decodeBitmap16(ByteReader in) {
    in.u16(); // type
    const int width = in.i16();
    const int height = in.i16();
    const int stride = in.i16();
    const int planes = in.u8();
    const int bitsPerPixel = in.u8();
    const bool known = bitsPerPixel == 1 || bitsPerPixel == 24 || bitsPerPixel == 32;
    // The stride must hold a whole row and all rows must lie in the data, since the loop below
    // reads through a bare pointer.
    if (in.overrun() || !known || planes != 1 || width <= 0 || height <= 0 ||
        qint64(width) * height > maximumPixels || stride < (width * bitsPerPixel + 7) / 8 ||
        qint64(stride) * height > in.remaining()) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uchar*>(in.data() + in.position()) + qint64(y) * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted right by
                // 5.
                line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar* p = row + x * (bitsPerPixel / 8);
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return image;
}

bool dibIsBottomUp(ByteReader info) {
    const auto shape = readShape(info);
    return shape && shape->height > 0;
}

QImage decodeDibWithAlpha(ByteReader info, ByteReader bits) {
    const auto shape = readShape(info);
    if (!shape || shape->bitCount != 32 || shape->compression != 0) {
        return decodeDib(info, bits);
    }
    const int width = int(shape->width);
    const int height = int(std::llabs(shape->height));
    // Rows of 32-bit pixels need no padding, so this is the exact size.
    if (bits.size() < qint64(width) * height * 4) {
        return {};
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const bool bottomUp = shape->height > 0;
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(bottomUp ? height - 1 - row : row));
        for (int x = 0; x < width; ++x) {
            const int b = bits.u8();
            const int g = bits.u8();
            const int r = bits.u8();
            const int a = bits.u8();
            // Keep the pixel valid as premultiplied, whatever the file says.
            line[x] = qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
        }
    }
    return image;
}

QImage decodePackedDib(ByteReader dib) {
    const auto shape = readShape(dib);
    if (!shape) {
        return {};
    }
    const qsizetype infoSize = shape->headerSize + colorTableSize(*shape);
    if (!dib.contains(0, infoSize)) {
        return {};
    }
    return decodeDib(dib.sub(0, infoSize), dib.sub(infoSize, dib.size() - infoSize));
}

} // namespace graphics::metafile
