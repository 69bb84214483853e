#include "dib.h"

#include "pictures/decoding/embeddedpicture.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace pictures::metafile {

namespace {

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
    if (in.overrun() || shape.width <= 0 || shape.height == 0 ||
        shape.width * std::llabs(shape.height) > embeddedPixelLimit) {
        return std::nullopt;
    }
    return shape;
}

qsizetype colorEntrySize(const DibShape& shape) {
    return shape.headerSize == coreHeaderSize ? 3 : 4;
}

// The colours a bitmap of this depth can name, of those its header declares.
qsizetype colorEntries(const DibShape& shape) {
    if (shape.bitCount > 8) {
        return 0;
    }
    const qsizetype full = qsizetype(1) << shape.bitCount;
    return shape.colorsUsed > 0 && shape.colorsUsed < quint32(full) ? shape.colorsUsed : full;
}

qsizetype maskBytes(const DibShape& shape) {
    return shape.headerSize == 40 && shape.compression == biBitfields ? 12 : 0;
}

// Where the bits start after the header of a packed bitmap: a table may be
// declared longer than the depth can use, though never beyond 256 entries.
qsizetype colorTableSize(const DibShape& shape) {
    qsizetype entries = shape.colorsUsed;
    if (entries == 0 && shape.bitCount <= 8) {
        entries = qsizetype(1) << shape.bitCount;
    }
    entries = std::min<qsizetype>(entries, 256);
    return maskBytes(shape) + entries * colorEntrySize(shape);
}

void putU32(QByteArray& out, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void appendU32(QByteArray& out, quint32 value) {
    out.append(QByteArray(4, '\0'));
    putU32(out, out.size() - 4, value);
}

// The colour a table entry that the bitmap does not hold stands for: black and
// white for a monochrome bitmap, as Windows makes them, and the grey of the
// index's level for deeper ones.
QRgb defaultColor(int index, int bitCount) {
    const int level = index * 255 / ((1 << bitCount) - 1);
    return qRgb(level, level, level);
}

// The masks, then the colour table, completed where the info ends before them.
QByteArray completeTables(const DibShape& shape, ByteReader info) {
    QByteArray tables(info.data() + shape.headerSize, info.size() - shape.headerSize);
    if (const qsizetype masks = maskBytes(shape); tables.size() < masks) {
        tables.clear();
        const bool wide = shape.bitCount == 32;
        for (quint32 mask :
             {wide ? 0xFF0000u : 0x7C00u, wide ? 0xFF00u : 0x3E0u, wide ? 0xFFu : 0x1Fu}) {
            appendU32(tables, mask);
        }
    }
    const qsizetype entrySize = colorEntrySize(shape);
    const qsizetype held = (tables.size() - maskBytes(shape)) / entrySize;
    tables.truncate(maskBytes(shape) + std::min(held, colorEntries(shape)) * entrySize);
    for (qsizetype i = held; i < colorEntries(shape); ++i) {
        const QRgb c = defaultColor(int(i), shape.bitCount);
        const char entry[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
        tables.append(entry, entrySize);
    }
    return tables;
}

// The zeros that complete uncompressed rows cut short, so that every pixel
// comes from the file or from that filling. Bits that hold far fewer rows
// than the bitmap claims are not a cut-short bitmap but a damaged claim: it
// is not read, so that it costs no memory its data cannot fill.
std::optional<qint64> rowFilling(const DibShape& shape, qsizetype bitBytes) {
    constexpr qint64 fillingPerByte = 16;
    constexpr qint64 smallFilling = 4 << 20;
    if (shape.compression != 0 && shape.compression != biBitfields) {
        return 0;
    }
    const qint64 stride = (shape.width * shape.bitCount + 31) / 32 * 4;
    const qint64 filling = std::max<qint64>(stride * std::llabs(shape.height) - bitBytes, 0);
    if (filling > smallFilling && filling > fillingPerByte * bitBytes) {
        return std::nullopt;
    }
    return filling;
}

// Images handed to the painter hold every colour their indices can name:
// indices beyond the bitmap's table show black.
QImage withFullColorTable(QImage image) {
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB ||
        image.format() == QImage::Format_Indexed8) {
        QList<QRgb> table = image.colorTable();
        const qsizetype full = image.depth() == 1 ? 2 : 256;
        if (table.size() < full) {
            table.resize(full, qRgb(0, 0, 0));
            image.setColorTable(table);
        }
    }
    return image;
}

// Qt's reader makes pixel 0 of a two-colour bitmap its lighter colour, turning
// the bits over where the file has them the other way; monochrome brushes
// need the file's own bits, whose table is then given back its order.
QImage withFileBits(QImage image, QRgb fileColor0) {
    if (image.format() == QImage::Format_Mono && image.colorCount() == 2 &&
        qRgb(qRed(image.color(0)), qGreen(image.color(0)), qBlue(image.color(0))) !=
            qRgb(qRed(fileColor0), qGreen(fileColor0), qBlue(fileColor0))) {
        image.invertPixels();
        image.setColorTable({image.color(1), image.color(0)});
    }
    return image;
}

} // namespace

QImage decodeDib(ByteReader info, ByteReader bits) {
    const auto shape = readShape(info);
    if (!shape || info.size() < shape->headerSize || bits.size() == 0) {
        return {};
    }
    if (shape->compression == biJpeg || shape->compression == biPng) {
        return withFullColorTable(decodeEmbeddedPicture(
            QByteArray(bits.data(), bits.size()),
            shape->compression == biJpeg ? EmbeddedFormat::Jpeg : EmbeddedFormat::Png));
    }
    // A depth of 0 is for JPEG and PNG bits only: other bits of no depth hold
    // no pixels.
    if (shape->bitCount == 0) {
        return {};
    }
    const auto filling = rowFilling(*shape, bits.size());
    if (!filling) {
        return {};
    }
    // Qt reads bitmap files; give it one, made of a file header, the info with
    // its tables complete and the bits with their filling.
    const QByteArray tables = completeTables(*shape, info);
    const qsizetype bitsAt = fileHeaderSize + shape->headerSize + tables.size();
    const qsizetype fileSize = bitsAt + bits.size() + qsizetype(*filling);
    QByteArray file;
    file.reserve(fileSize);
    file.append(fileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 2, static_cast<quint32>(fileSize));
    putU32(file, 10, static_cast<quint32>(bitsAt));
    file.append(info.data(), shape->headerSize);
    if (shape->headerSize >= 40) {
        // The table's length as given, so that no reader takes bits for colours.
        putU32(file, fileHeaderSize + 32, static_cast<quint32>(colorEntries(*shape)));
    }
    file.append(tables);
    file.append(bits.data(), bits.size());
    file.append(qsizetype(*filling), '\0');
    QImage image = withFullColorTable(decodeEmbeddedPicture(file, EmbeddedFormat::Bmp));
    if (shape->bitCount == 1) {
        const auto* first = reinterpret_cast<const uchar*>(tables.constData());
        image = withFileBits(image, qRgb(first[2], first[1], first[0]));
    }
    return image;
}

QImage decodeBitmap16(ByteReader in) {
    in.u16(); // type
    const int width = in.i16();
    const int height = in.i16();
    const int stride = in.i16();
    const int planes = in.u8();
    const int bitsPerPixel = in.u8();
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
                line[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar* p = row + x * (bitsPerPixel / 8);
                line[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return image;
}

qint64 dibPixels(ByteReader info) {
    const auto shape = readShape(info);
    return shape ? shape->width * std::llabs(shape->height) : 0;
}

qint64 bitmap16Pixels(ByteReader bitmap) {
    bitmap.u16(); // type
    const qint64 width = bitmap.i16();
    const qint64 height = bitmap.i16();
    return bitmap.overrun() ? 0 : std::max<qint64>(width, 0) * std::max<qint64>(height, 0);
}

bool dibIsBottomUp(ByteReader info) {
    const auto shape = readShape(info);
    return shape && shape->height > 0;
}

QByteArray dibBandInfo(ByteReader info, qint64 rows) {
    const auto shape = readShape(info);
    if (!shape || info.size() < shape->headerSize || rows <= 0) {
        return {};
    }
    QByteArray band(info.data(), info.size());
    const qint64 height = std::min(rows, std::llabs(shape->height));
    if (shape->headerSize == coreHeaderSize) {
        band[6] = static_cast<char>(height & 0xFF);
        band[7] = static_cast<char>(height >> 8);
    } else {
        putU32(band, 8, static_cast<quint32>(shape->height > 0 ? height : -height));
    }
    return band;
}

QImage decodeDibWithAlpha(ByteReader info, ByteReader bits) {
    const auto shape = readShape(info);
    if (!shape || shape->bitCount != 32 || shape->compression != 0) {
        return decodeDib(info, bits);
    }
    const int width = int(shape->width);
    const int height = int(std::llabs(shape->height));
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

} // namespace pictures::metafile
