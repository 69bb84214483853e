#include "dib.h"

#include "bytereader.h"
#include "dibheader.h"
#include "embeddedpicture.h"
#include "sampling.h"

#include <algorithm>
#include <cstdint>

namespace pictures {

using namespace dibformat;

namespace {

qint64 rowStride(qint64 width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// Whether rows of `stride` bytes fit from `offset`, without overflowing on lying sizes.
bool holdsRows(const ByteReader& in, qint64 offset, qint64 stride, qint64 rows) {
    return in.has(offset, 0) && rows <= (in.size() - offset) / stride;
}

// The zeros that complete a metafile's rows cut short, so that every pixel
// comes from the file or from that filling. Bits that hold far fewer rows
// than the bitmap claims are not a cut-short bitmap but a damaged claim: it is
// not read, so that it costs no memory its data cannot fill.
std::optional<qint64> rowFilling(QByteArrayView bits, const Header& header) {
    constexpr qint64 fillingPerByte = 16;
    constexpr qint64 smallFilling = 4 << 20;
    const qint64 rows = rowStride(header.width, header.bitCount) * header.height;
    const qint64 filling = std::max<qint64>(rows - bits.size(), 0);
    if (filling > smallFilling && filling > fillingPerByte * bits.size())
        return std::nullopt;
    return filling;
}

// Colour bits stored row by row, uncompressed or as bit fields: as colours,
// or as the indices of the colour table where `image` is indexed.
void decodeRows(const ByteReader& in, const Header& header, const Tables& tables, QImage& image,
                int step, bool premultiplied, const std::stop_token& abandon) {
    const qint64 stride = rowStride(header.width, header.bitCount);
    const int bits = header.bitCount;
    const auto& ch = tables.channels;
    const bool indexed = image.format() == QImage::Format_Indexed8;
    for (int y = 0; y < image.height(); ++y) {
        stopIfAbandoned(abandon);
        const qint64 sourceRow = qint64(y) * step;
        const qint64 fileRow = header.topDown ? sourceRow : header.height - 1 - sourceRow;
        const uchar* row = in.at(fileRow * stride);
        uchar* line = image.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(line);
        for (int column = 0; column < image.width(); ++column) {
            const qint64 x = qint64(column) * step;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                const int shift = 8 - bits * (x % perByte + 1);
                const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
                if (indexed)
                    line[column] = uchar(index);
                else
                    out[column] = tables.palette[size_t(index)];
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
            if (bits == 24) {
                out[column] = qRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
                continue;
            }
            const int alpha = ch[3].value(pixel, 255);
            int red = ch[0].value(pixel, 0);
            int green = ch[1].value(pixel, 0);
            int blue = ch[2].value(pixel, 0);
            if (premultiplied) {
                // Kept valid as premultiplied, whatever the file says.
                red = std::min(red, alpha);
                green = std::min(green, alpha);
                blue = std::min(blue, alpha);
            }
            out[column] = qRgba(red, green, blue, alpha);
        }
    }
}

// Run-length encoded bits (RLE8, RLE4), bottom-up. Pixels the stream skips
// stay transparent: Windows draws only the runs such a bitmap holds.
void decodeRle(const ByteReader& in, const Header& header, const Tables& tables, QImage& image,
               int step, const std::stop_token& abandon) {
    const bool rle4 = header.compression == biRle4;
    qint64 p = 0;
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
                out[(x + i) / step] = tables.palette[size_t(indexAt(i))];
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
    const qint64 maskOffset = rowStride(header.width, header.bitCount) * header.height;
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

// The image the pixels go into: the indices of a metafile's bitmap decoded
// whole, else colours, transparent where run-length data skips pixels.
QImage makeImage(const Dib& dib, const Header& header, const Tables& tables,
                 const Sampling& sampling, bool premultiplied) {
    const QSize size(int(sampling.count(header.width)), int(sampling.count(header.height)));
    if (dib.container == DibContainer::MetafileRecord && header.bitCount <= 8 &&
        !header.runLength() && sampling.step == 1 && size.width() == header.width &&
        size.height() == header.height) {
        QImage image(size, QImage::Format_Indexed8);
        image.setColorTable(
            QList<QRgb>(tables.palette.begin(), tables.palette.begin() + (1 << header.bitCount)));
        return image;
    }
    QImage image(size, premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    image.fill(header.runLength() ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
    return image;
}

std::optional<DecodedPicture> decodeEmbedded(QByteArrayView bits, const Header& header) {
    const QImage image = decodeEmbeddedPicture(bits.toByteArray(), header.compression == biJpeg
                                                                       ? EmbeddedFormat::Jpeg
                                                                       : EmbeddedFormat::Png);
    if (image.isNull())
        return std::nullopt;
    return DecodedPicture{image.size(), image};
}

} // namespace

std::optional<DibSize> dibSize(const Dib& dib) {
    const auto header = readHeader(dib);
    if (!header)
        return std::nullopt;
    return DibSize{header->width, header->height, !header->topDown};
}

std::optional<DecodedPicture> decodeDib(const Dib& dib, QSize wholeWithin,
                                        const std::stop_token& abandon) {
    const auto header = readHeader(dib);
    if (!header)
        return std::nullopt;
    const auto tables = header->embedded() ? Tables{} : readTables(dib, *header);
    if (!tables)
        return std::nullopt;
    QByteArrayView bits = dib.bits ? *dib.bits : bytesFrom(dib.info, tables->end);
    if (bits.isEmpty())
        return std::nullopt;
    if (header->embedded())
        return decodeEmbedded(bits, *header);

    QByteArray filled;
    if (dib.container == DibContainer::MetafileRecord && !header->runLength()) {
        const auto filling = rowFilling(bits, *header);
        if (!filling)
            return std::nullopt;
        if (*filling > 0) {
            filled.reserve(bits.size() + *filling);
            filled.append(bits);
            filled.append(qsizetype(*filling), '\0');
            bits = filled;
        }
    }
    const bool premultiplied =
        dib.premultipliedAlpha && header->bitCount == 32 && header->compression == biRgb;
    const ByteReader in(bits);
    const Sampling sampling =
        samplingFor(QSize(int(header->width), int(header->height)), wholeWithin);
    QImage image = makeImage(dib, *header, *tables, sampling, premultiplied);
    if (image.isNull())
        return std::nullopt;
    if (header->runLength()) {
        decodeRle(in, *header, *tables, image, sampling.step, abandon);
    } else {
        if (!holdsRows(in, 0, rowStride(header->width, header->bitCount), header->height))
            return std::nullopt;
        decodeRows(in, *header, *tables, image, sampling.step, premultiplied, abandon);
    }
    if (dib.container == DibContainer::IconImage) {
        if (!applyIconMask(in, *header, image, sampling.step))
            return std::nullopt;
    } else if (tables->channels[3].max != 0 && !premultiplied && !hasAlpha(image)) {
        // Writers often leave the alpha of bit fields at zero: such a bitmap is opaque.
        makeOpaque(image);
    }
    return DecodedPicture{QSize(int(header->width), int(header->height)), image};
}

} // namespace pictures
