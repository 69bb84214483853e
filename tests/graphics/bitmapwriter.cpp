/*
 * Builds bitmap and icon files byte by byte, low byte first, from a picture and a layout. dibBits
 * encodes the pixels and dibHeader writes what precedes them; the file and icon functions join the
 * two, so both must be given the same layout. Nothing checks that a layout makes sense, which lets
 * tests write unusual headers as well.
 */
#include "bitmapwriter.h"

#include <QtEndian>

#include <bit>

namespace fixtures {

namespace {

void put16(QByteArray& out, uint16_t v) {
    out.append(char(v & 0xFF)).append(char(v >> 8));
}

void put32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i) & 0xFF));
}

qsizetype stride(int width, int bitCount) {
    // Rows are padded to whole groups of 32 bits: 7 pixels of 24 bits are 168 bits, and (168 + 31)
    // / 32 * 4 = 24 bytes.
    return (qsizetype(width) * bitCount + 31) / 32 * 4;
}

// Scales 0 to 255 to the width of the mask, rounding to the nearest step, and moves it into place.
// With mask 0x7C00 the largest value is 31, so 132 becomes (132 * 31 + 127) / 255 = 16. The mask
// must be one unbroken run of bits, at most 24 of them for the product to fit in 32 bits.
uint32_t packChannel(int value, uint32_t mask) {
    // A zero mask would give a shift of 32, which is undefined for a 32-bit value.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return (uint32_t((value * max + 127) / 255) << shift) & mask;
}

} // namespace

QByteArray dibBits(const QImage& source, const BitmapLayout& layout) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int bits = layout.bitCount;
    QList<uint32_t> masks = layout.masks;
    // The default for 16 bits is 5-5-5 with the top bit unused. Depths of 8 bits or less and 24
    // bits do not look at the masks.
    if (masks.isEmpty())
        masks = bits == 16 ? QList<uint32_t>{0x7C00, 0x3E0, 0x1F, 0}
                           : QList<uint32_t>{0xFF0000, 0xFF00, 0xFF, 0};
    // Three masks are enough for a layout without alpha: the fourth becomes 0 and packs nothing.
    while (masks.size() < 4)
        masks.append(0);
    QByteArray out;
    for (int row = 0; row < image.height(); ++row) {
        // Unless the layout is top-down, the last row of the picture is written first.
        const int y = layout.topDown ? row : image.height() - 1 - row;
        // The zeros serve as padding and let the palette indices be ORed in.
        QByteArray line(stride(image.width(), bits), '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (bits <= 8) {
                const int perByte = 8 / bits;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0. An index too large for the depth would spill into its neighbour.
                const int shift = 8 - bits * (x % perByte + 1);
                line[x / perByte] = char(uchar(line[x / perByte]) | (qRed(c) << shift));
            } else if (bits == 24) {
                line[3 * x] = char(qBlue(c));
                line[3 * x + 1] = char(qGreen(c));
                line[3 * x + 2] = char(qRed(c));
            } else {
                const uint32_t v =
                    packChannel(qRed(c), masks[0]) | packChannel(qGreen(c), masks[1]) |
                    packChannel(qBlue(c), masks[2]) | packChannel(qAlpha(c), masks[3]);
                for (int i = 0; i < bits / 8; ++i)
                    line[bits / 8 * x + i] = char(v >> (8 * i) & 0xFF);
            }
        }
        out += line;
    }
    return out;
}

QByteArray dibHeader(QSize size, const BitmapLayout& layout, qsizetype bitsSize, int heightFactor) {
    QByteArray out;
    // A negative height marks a top-down bitmap; icons pass a factor of 2 to count the mask's rows
    // too.
    const int height = size.height() * heightFactor * (layout.topDown ? -1 : 1);
    put32(out, layout.headerSize);
    if (layout.headerSize == 12) {
        put16(out, uint16_t(size.width()));
        put16(out, uint16_t(height));
        put16(out, 1);
        put16(out, uint16_t(layout.bitCount));
    } else {
        put32(out, uint32_t(size.width()));
        put32(out, uint32_t(height));
        put16(out, 1);
        put16(out, uint16_t(layout.bitCount));
        put32(out, layout.compression);
        put32(out, uint32_t(bitsSize));
        put32(out, 2835);
        put32(out, 2835);
        put32(out, uint32_t(layout.palette.size()));
        put32(out, 0);
        // A 20-byte header, for instance, ends right after the compression field.
        out.truncate(layout.headerSize); // the shorter OS/2 headers end early
        // Longer headers go on after byte 40: from 52 bytes up they hold the masks first, and
        // zeros fill the rest. The size must be a multiple of 4 to be met exactly.
        for (int i = 0; out.size() < qsizetype(layout.headerSize); ++i)
            put32(out, i < layout.masks.size() && layout.headerSize >= 52 ? layout.masks[i] : 0);
        // A 40-byte header has no room for masks, so they follow it, before the palette.
        if (layout.headerSize == 40 && (layout.compression == 3 || layout.compression == 6))
            for (uint32_t mask : layout.masks)
                put32(out, mask);
    }
    for (QRgb c : layout.palette) {
        out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        // Palette entries take four bytes, except the three of the 12-byte header.
        if (layout.headerSize != 12)
            out.append('\0');
    }
    return out;
}

QByteArray bitmapFileWithBits(QSize size, const BitmapLayout& layout, const QByteArray& bits) {
    const QByteArray header = dibHeader(size, layout, bits.size());
    QByteArray out("BM");
    // The file header takes 14 bytes: the signature, the file size, a reserved zero and the offset
    // of the bits.
    put32(out, uint32_t(14 + header.size() + bits.size()));
    put32(out, 0);
    put32(out, uint32_t(14 + header.size()));
    return out + header + bits;
}

QByteArray bitmapFile(const QImage& image, const BitmapLayout& layout) {
    return bitmapFileWithBits(image.size(), layout, dibBits(image, layout));
}

QByteArray iconImage(const QImage& image, const BitmapLayout& layout, const QImage& transparent) {
    const QByteArray bits = dibBits(image, layout);
    QImage mask(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(
                x, y,
                transparent.isNull() || qRed(transparent.pixel(x, y)) == 0 ? 0 : qRgb(1, 0, 0));
    // The mask is itself written as a 1-bit bitmap, with 1 in red where the picture is
    // transparent; a null image gives zeros, opaque throughout.
    const QByteArray andBits = dibBits(mask, BitmapLayout{40, 1, 0, {}, false, {}});
    return dibHeader(image.size(), layout, bits.size() + andBits.size(), 2) + bits + andBits;
}

QByteArray iconFile(const QList<IconEntry>& entries) {
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, uint16_t(entries.size()));
    // The images follow the 6-byte header and 16 bytes for each entry: with two entries the first
    // starts at 38.
    qsizetype offset = 6 + 16 * entries.size();
    for (const IconEntry& e : entries) {
        // A side of 256 does not fit in the byte and is written as 0, which stands for 256 in an
        // icon.
        out.append(char(e.size.width() & 0xFF)).append(char(e.size.height() & 0xFF));
        out.append('\0').append('\0');
        put16(out, 1);
        put16(out, uint16_t(e.bitCount));
        put32(out, uint32_t(e.data.size()));
        put32(out, uint32_t(offset));
        offset += e.data.size();
    }
    for (const IconEntry& e : entries)
        out += e.data;
    return out;
}

// Green depends on the row alone and red then tells the column; as 53 and 37 are odd, neither
// repeats within 256 rows or columns.
QImage patternImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgb((x * 37 + y * 11) & 0xFF, (y * 53 + 7) & 0xFF, (x * 17 + y * 29 + 3) & 0xFF));
    return image;
}

} // namespace fixtures
