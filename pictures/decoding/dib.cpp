#include "dib.h"

#include "sampling.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace pictures {

namespace {

enum Compression : uint32_t {
    biRgb = 0,
    biRle8 = 1,
    biRle4 = 2,
    biBitfields = 3,
    biAlphaBitfields = 6,
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    int value(uint32_t pixel, int absent) const {
        if (max == 0)
            return absent;
        const uint64_t v = (pixel & mask) >> shift;
        return int((v * 255 + max / 2) / max);
    }
};

struct Header {
    qint64 width = 0;
    qint64 height = 0; // rows of the picture, without an icon's mask
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = biRgb;
    std::array<Channel, 4> channels; // red, green, blue, alpha
    std::array<QRgb, 256> palette{};
    qint64 pixelOffset = 0;
};

qint64 rowStride(qint64 width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

bool isOs2Size(uint32_t size) {
    return size != 40 && size != 52 && size != 56 && size != 108 && size != 124;
}

std::optional<Header> readHeader(const ByteReader& in, const DibPlace& place) {
    const qint64 h0 = place.headerOffset;
    const auto size = in.u32(h0);
    if (!size)
        return std::nullopt;
    Header header;
    uint32_t colorsUsed = 0;
    uint16_t planes = 0;
    int paletteEntry = 4;
    qint64 paletteOffset = h0 + *size;
    if (*size == 12) {
        if (!in.has(h0, 12))
            return std::nullopt;
        header.width = *in.u16(h0 + 4);
        header.height = *in.u16(h0 + 6);
        planes = *in.u16(h0 + 8);
        header.bitCount = *in.u16(h0 + 10);
        paletteEntry = 3;
    } else if ((*size >= 16 && *size <= 64) || *size == 108 || *size == 124) {
        if (!in.has(h0, *size))
            return std::nullopt;
        header.width = *in.s32(h0 + 4);
        const qint64 height = *in.s32(h0 + 8);
        header.topDown = height < 0;
        header.height = height < 0 ? -height : height;
        planes = *in.u16(h0 + 12);
        header.bitCount = *in.u16(h0 + 14);
        if (*size >= 20)
            header.compression = *in.u32(h0 + 16);
        if (*size >= 36)
            colorsUsed = *in.u32(h0 + 32);
        if (isOs2Size(*size) && header.compression >= biBitfields)
            return std::nullopt; // OS/2 Huffman 1D and RLE24
    } else {
        return std::nullopt;
    }

    const int bits = header.bitCount;
    if (planes != 1 || header.width <= 0 || header.height <= 0)
        return std::nullopt;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    switch (header.compression) {
    case biRgb:
        break;
    case biRle8:
    case biRle4:
        if (bits != (header.compression == biRle8 ? 8 : 4) || header.topDown || place.iconImage)
            return std::nullopt;
        break;
    case biBitfields:
    case biAlphaBitfields:
        if (bits != 16 && bits != 32)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    if (place.iconImage) {
        if (header.topDown || header.height % 2 != 0)
            return std::nullopt;
        header.height /= 2;
    }

    // Bit fields: from the larger headers, or in the masks that follow a 40-byte one.
    const bool bitfields =
        header.compression == biBitfields || header.compression == biAlphaBitfields;
    if (bits == 16)
        header.channels = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel()};
    else if (bits == 32)
        header.channels = {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF), Channel()};
    if (bitfields) {
        qint64 maskOffset = h0 + 40;
        const int masks = header.compression == biAlphaBitfields || *size >= 56 ? 4 : 3;
        if (*size == 40)
            paletteOffset += masks * 4;
        for (int i = 0; i < masks; ++i) {
            const auto mask = in.u32(maskOffset + 4 * i);
            if (!mask)
                return std::nullopt;
            header.channels[i] = Channel(*mask);
        }
    }
    if (place.iconImage && bits == 32)
        header.channels[3] = Channel(0xFF000000);

    header.palette.fill(qRgb(0, 0, 0));
    if (bits <= 8) {
        const qint64 full = qint64(1) << bits;
        qint64 count = colorsUsed == 0 ? full : colorsUsed;
        if (paletteEntry == 3 && place.pixelOffset > paletteOffset)
            count = std::min(count, (place.pixelOffset - paletteOffset) / 3);
        if (!in.has(paletteOffset, count * paletteEntry))
            return std::nullopt;
        for (qint64 i = 0; i < std::min(count, full); ++i) {
            const uchar* p = in.at(paletteOffset + i * paletteEntry);
            header.palette[i] = qRgb(p[2], p[1], p[0]);
        }
        paletteOffset += count * paletteEntry;
    }
    header.pixelOffset = place.pixelOffset > 0 ? place.pixelOffset : paletteOffset;
    return header;
}

// Whether rows of `stride` bytes fit from `offset`, without overflowing on lying sizes.
bool holdsRows(const ByteReader& in, qint64 offset, qint64 stride, qint64 rows) {
    return in.has(offset, 0) && rows <= (in.size() - offset) / stride;
}

QImage makeImage(const Header& header, QRgb fill, const Sampling& sampling) {
    QImage image(int(sampling.count(header.width)), int(sampling.count(header.height)),
                 QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Colour bits stored row by row, uncompressed or as bit fields.
bool decodeRows(const ByteReader& in, const Header& header, QImage& image, int step,
                const std::stop_token& abandon) {
    const qint64 stride = rowStride(header.width, header.bitCount);
    if (!holdsRows(in, header.pixelOffset, stride, header.height))
        return false;
    const int bits = header.bitCount;
    const auto& ch = header.channels;
    for (int y = 0; y < image.height(); ++y) {
        stopIfAbandoned(abandon);
        const qint64 sourceRow = qint64(y) * step;
        const qint64 fileRow = header.topDown ? sourceRow : header.height - 1 - sourceRow;
        const uchar* row = in.at(header.pixelOffset + fileRow * stride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int column = 0; column < image.width(); ++column) {
            const qint64 x = qint64(column) * step;
            QRgb& pixelOut = out[column];
            if (bits <= 8) {
                const int perByte = 8 / bits;
                const int shift = 8 - bits * (x % perByte + 1);
                pixelOut = header.palette[(row[x / perByte] >> shift) & ((1 << bits) - 1)];
                continue;
            }
            uint32_t pixel = 0;
            if (bits == 16)
                pixel = row[2 * x] | row[2 * x + 1] << 8;
            else if (bits == 24)
                pixel = row[3 * x] | row[3 * x + 1] << 8 | uint32_t(row[3 * x + 2]) << 16;
            else
                pixel = row[4 * x] | row[4 * x + 1] << 8 | uint32_t(row[4 * x + 2]) << 16 |
                        uint32_t(row[4 * x + 3]) << 24;
            if (bits == 24)
                pixelOut = qRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
            else
                pixelOut = qRgba(ch[0].value(pixel, 0), ch[1].value(pixel, 0),
                                 ch[2].value(pixel, 0), ch[3].value(pixel, 255));
        }
    }
    return true;
}

// Run-length encoded bits (RLE8, RLE4), bottom-up. Pixels the stream skips stay transparent.
void decodeRle(const ByteReader& in, const Header& header, QImage& image, int step,
               const std::stop_token& abandon) {
    const bool rle4 = header.compression == biRle4;
    qint64 p = header.pixelOffset;
    const qint64 end = in.size();
    qint64 x = 0;
    qint64 y = 0; // counted from the bottom row
    auto put = [&](qint64 count, auto indexAt) {
        const qint64 sourceRow = header.height - 1 - y;
        const qint64 imageRow = sourceRow / step;
        if (sourceRow >= 0 && sourceRow % step == 0 && imageRow < image.height()) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(imageRow)));
            // The first sampled column of the run, then every step-th.
            for (qint64 i = (step - x % step) % step; i < count; i += step) {
                if ((x + i) / step >= image.width())
                    break;
                out[(x + i) / step] = header.palette[indexAt(i)];
            }
        }
        x += count;
    };
    while (p + 2 <= end && y < header.height) {
        const int count = *in.at(p);
        const int value = *in.at(p + 1);
        p += 2;
        if (count > 0) {
            put(count,
                [&](qint64 i) { return rle4 ? (i % 2 ? value & 0x0F : value >> 4) : value; });
            continue;
        }
        if (value == 0) { // end of line
            stopIfAbandoned(abandon);
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // move right and up
            if (p + 2 > end)
                break;
            x += *in.at(p);
            y += *in.at(p + 1);
            p += 2;
        } else { // a literal run, padded to a whole word
            const qint64 bytes = rle4 ? (value + 1) / 2 : value;
            if (!in.has(p, bytes))
                break;
            const uchar* data = in.at(p);
            put(value, [&](qint64 i) {
                return rle4 ? (i % 2 ? data[i / 2] & 0x0F : data[i / 2] >> 4) : data[i];
            });
            p += (bytes + 1) / 2 * 2;
        }
    }
}

bool hasAlpha(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb c) { return qAlpha(c) != 0; }))
            return true;
    }
    return false;
}

void makeOpaque(QImage& image) {
    image = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
}

// An icon's AND mask: set bits are transparent. Icons of 32 bits carry their own
// alpha and use the mask only when that alpha is zero throughout.
bool applyIconMask(const ByteReader& in, const Header& header, QImage& image, int step) {
    const qint64 stride = rowStride(header.width, 1);
    const qint64 maskOffset =
        header.pixelOffset + rowStride(header.width, header.bitCount) * header.height;
    if (header.bitCount == 32) {
        if (hasAlpha(image))
            return true;
        if (!holdsRows(in, maskOffset, stride, header.height)) {
            makeOpaque(image);
            return true;
        }
    }
    if (!holdsRows(in, maskOffset, stride, header.height))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = in.at(maskOffset + (header.height - 1 - qint64(y) * step) * stride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int column = 0; column < image.width(); ++column) {
            const qint64 x = qint64(column) * step;
            QRgb& pixel = out[column];
            const bool transparent = row[x / 8] >> (7 - x % 8) & 1;
            pixel = transparent ? 0
                                : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel),
                                        header.bitCount == 32 ? 255 : qAlpha(pixel));
        }
    }
    return true;
}

} // namespace

std::optional<DecodedPicture> decodeDib(const ByteReader& in, const DibPlace& place,
                                        QSize wholeWithin, const std::stop_token& abandon) {
    const auto header = readHeader(in, place);
    if (!header || header->width > INT32_MAX || header->height > INT32_MAX ||
        !in.has(header->pixelOffset, 1))
        return std::nullopt;
    const bool rle = header->compression == biRle8 || header->compression == biRle4;
    const Sampling sampling =
        samplingFor(QSize(int(header->width), int(header->height)), wholeWithin);
    QImage image = makeImage(*header, rle ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0), sampling);
    if (image.isNull())
        return std::nullopt;
    if (rle)
        decodeRle(in, *header, image, sampling.step, abandon);
    else if (!decodeRows(in, *header, image, sampling.step, abandon))
        return std::nullopt;
    if (place.iconImage) {
        if (!applyIconMask(in, *header, image, sampling.step))
            return std::nullopt;
    } else if (header->channels[3].max != 0 && !hasAlpha(image)) {
        // Writers often leave the alpha of bit fields at zero: such a bitmap is opaque.
        makeOpaque(image);
    }
    return DecodedPicture{QSize(int(header->width), int(header->height)), image};
}

} // namespace pictures
