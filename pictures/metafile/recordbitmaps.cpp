/*
 * Reads the bitmaps of metafile records and answers questions about their headers.
 * Device-independent ones are described by a Dib of views and left to the shared decoder, while a
 * Bitmap16 is checked and unpacked here. The pixel counts need only the header, so a caller can
 * weigh a bitmap before decoding it.
 */
#include "recordbitmaps.h"

#include "pictures/decoding/dib.h"
#include "pictures/decoding/embeddedpicture.h"

#include <algorithm>

namespace pictures::metafile {

namespace {

// The view owns nothing: the record's bytes must outlive any Dib that refers to them.
QByteArrayView viewOf(ByteReader bytes) {
    return QByteArrayView(bytes.data(), bytes.size());
}

QImage decoded(const Dib& dib) {
    const auto picture = decodeDib(dib, wholeAtFullSize);
    return picture ? picture->pixels : QImage();
}

Dib recordDib(ByteReader info) {
    Dib dib;
    dib.info = viewOf(info);
    dib.container = DibContainer::MetafileRecord;
    return dib;
}

// Little-endian, as the file stores it: 0x01020304 is written as 04 03 02 01.
void putU32(QByteArray& out, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace

QImage recordBitmap(ByteReader info, ByteReader bits) {
    Dib dib = recordDib(info);
    dib.bits = viewOf(bits);
    return decoded(dib);
}

QImage blendedRecordBitmap(ByteReader info, ByteReader bits) {
    Dib dib = recordDib(info);
    dib.bits = viewOf(bits);
    dib.premultipliedAlpha = true;
    return decoded(dib);
}

// The bits are left unset, because the one view spans header, colour table and bits.
QImage packedRecordBitmap(ByteReader dib) {
    return decoded(recordDib(dib));
}

QImage decodeBitmap16(ByteReader in) {
    in.u16(); // type
    const int width = in.i16();
    const int height = in.i16();
    const int stride = in.i16();
    const int planes = in.u8();
    const int bitsPerPixel = in.u8();
    // The products are 64-bit to avoid overflow. A stride must hold a row rounded up to whole
    // bytes, so 10 pixels of 1 bit need 2, and all the rows must lie within the bytes that remain;
    // the loops below read without further checks.
    const bool known = bitsPerPixel == 1 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (in.overrun() || !known || planes != 1 || width <= 0 || height <= 0 ||
        qint64(width) * height > embeddedPixelLimit || stride < (width * bitsPerPixel + 7) / 8 ||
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
                // The highest bit is the leftmost pixel: x = 10 is bit 5 of the second byte.
                line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar* p = row + x * (bitsPerPixel / 8);
                // The bytes run blue, green, red; a fourth one at 32 bits is ignored.
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return image;
}

qint64 dibPixels(ByteReader info) {
    const auto size = dibSize(recordDib(info));
    return size ? size->width * size->height : 0;
}

qint64 bitmap16Pixels(ByteReader bitmap) {
    bitmap.u16(); // type
    const qint64 width = bitmap.i16();
    const qint64 height = bitmap.i16();
    // Each side is raised to zero on its own, or two negative ones would multiply to a positive
    // count.
    return bitmap.overrun() ? 0 : std::max<qint64>(width, 0) * std::max<qint64>(height, 0);
}

bool dibIsBottomUp(ByteReader info) {
    const auto size = dibSize(recordDib(info));
    return size && size->bottomUp;
}

QByteArray dibBandInfo(ByteReader info, qint64 rows) {
    constexpr quint32 coreHeaderSize = 12;
    const auto size = dibSize(recordDib(info));
    if (!size || rows <= 0) {
        return {};
    }
    QByteArray band(info.data(), info.size());
    const qint64 height = std::min(rows, size->height);
    // A core header keeps a 16-bit height at byte 6, the longer ones a 32-bit height at byte 8. A
    // core height of 300 is written as 44, 1.
    if (info.u32() == coreHeaderSize) {
        band[6] = static_cast<char>(height & 0xFF);
        band[7] = static_cast<char>(height >> 8);
    } else {
        // A negative height marks rows running from the top down, so the sign keeps the bitmap's
        // direction.
        putU32(band, 8, static_cast<quint32>(size->bottomUp ? height : -height));
    }
    return band;
}

} // namespace pictures::metafile
