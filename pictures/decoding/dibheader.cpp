#include "dibheader.h"

#include "bytereader.h"
#include "embeddedpicture.h"

#include <algorithm>
#include <climits>

namespace pictures::dibformat {

namespace {

constexpr qint64 coreHeaderSize = 12;

bool isOs2Size(qint64 size) {
    return size != 40 && size != 52 && size != 56 && size != 108 && size != 124;
}

// The header's fields as they stand; nothing for a header of a size no
// version of the format has, or cut short.
std::optional<Header> readFields(const ByteReader& in, int& planes) {
    const auto size = in.u32(0);
    if (!size)
        return std::nullopt;
    Header header;
    header.size = *size;
    qint64 height = 0;
    if (header.size == coreHeaderSize) {
        if (!in.has(0, coreHeaderSize))
            return std::nullopt;
        header.width = *in.u16(4);
        height = *in.u16(6);
        planes = *in.u16(8);
        header.bitCount = *in.u16(10);
    } else if ((header.size >= 16 && header.size <= 64) || header.size == 108 ||
               header.size == 124) {
        if (!in.has(0, header.size))
            return std::nullopt;
        header.width = *in.s32(4);
        height = *in.s32(8);
        planes = *in.u16(12);
        header.bitCount = *in.u16(14);
        if (header.size >= 20)
            header.compression = *in.u32(16);
        if (header.size >= 36)
            header.colorsUsed = *in.u32(32);
        if (isOs2Size(header.size) && header.compression >= biBitfields)
            return std::nullopt; // OS/2 Huffman 1D and RLE24
    } else {
        return std::nullopt;
    }
    header.topDown = height < 0;
    header.height = height < 0 ? -height : height;
    return header;
}

// The colour a table entry that a metafile's bitmap does not hold stands for:
// black and white for a monochrome bitmap, as Windows makes them, and the grey
// of the index's level for deeper ones.
QRgb defaultColor(int index, int bitCount) {
    const int level = index * 255 / ((1 << bitCount) - 1);
    return qRgb(level, level, level);
}

// The bit masks from the larger headers, or in the masks that follow a 40-byte
// one. Nothing where they are needed and missing, but in a metafile, whose
// missing masks are the defaults.
bool readMasks(const ByteReader& info, const Dib& dib, const Header& header, Tables& tables,
               qint64& tableAt) {
    if (header.bitCount == 16)
        tables.channels = {Channel(0x7C00), Channel(0x03E0), Channel(0x001F), Channel()};
    else if (header.bitCount == 32)
        tables.channels = {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF), Channel()};
    if (header.compression == biBitfields || header.compression == biAlphaBitfields) {
        const qint64 maskAt = 40;
        const int masks = header.compression == biAlphaBitfields || header.size >= 56 ? 4 : 3;
        if (header.size == 40)
            tableAt += masks * 4;
        if (info.has(maskAt, masks * 4)) {
            for (int i = 0; i < masks; ++i)
                tables.channels[size_t(i)] = Channel(*info.u32(maskAt + 4 * i));
        } else if (dib.container != DibContainer::MetafileRecord) {
            return false;
        }
    }
    const bool alphaBytes = dib.container == DibContainer::IconImage ||
                            (dib.premultipliedAlpha && header.compression == biRgb);
    if (alphaBytes && header.bitCount == 32)
        tables.channels[3] = Channel(0xFF000000);
    return true;
}

} // namespace

std::optional<Header> readHeader(const Dib& dib) {
    const ByteReader in(dib.info);
    int planes = 0;
    auto header = readFields(in, planes);
    if (!header || header->width <= 0 || header->height <= 0 || header->width > INT32_MAX ||
        header->height > INT32_MAX)
        return std::nullopt;
    const bool metafile = dib.container == DibContainer::MetafileRecord;
    if (metafile && header->width * header->height > embeddedPixelLimit)
        return std::nullopt;
    // The picture that JPEG or PNG bits hold gives the rest.
    if (metafile && header->embedded())
        return header;

    const int bits = header->bitCount;
    if (planes != 1)
        return std::nullopt;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    const bool icon = dib.container == DibContainer::IconImage;
    switch (header->compression) {
    case biRgb:
        break;
    case biRle8:
    case biRle4:
        if (bits != (header->compression == biRle8 ? 8 : 4) || header->topDown || icon)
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
    if (icon) {
        if (header->topDown || header->height % 2 != 0)
            return std::nullopt;
        header->height /= 2;
    }
    return header;
}

std::optional<Tables> readTables(const Dib& dib, const Header& header) {
    const ByteReader info(dib.info);
    Tables tables;
    qint64 tableAt = header.size;
    if (!readMasks(info, dib, header, tables, tableAt))
        return std::nullopt;

    // Bits that follow the table start after the entries that Windows counts.
    const int bits = header.bitCount;
    const qint64 entrySize = header.size == coreHeaderSize ? 3 : 4;
    const qint64 tableEntries = header.colorsUsed != 0 ? std::min<qint64>(header.colorsUsed, 256)
                                : bits <= 8            ? qint64(1) << bits
                                                       : 0;
    tables.end = tableAt + tableEntries * entrySize;
    tables.palette.fill(qRgb(0, 0, 0));
    if (bits > 8)
        return tables;

    const qint64 full = qint64(1) << bits;
    const auto entry = [&](qint64 i) {
        const uchar* p = info.at(tableAt + i * entrySize);
        return qRgb(p[2], p[1], p[0]);
    };
    if (dib.container == DibContainer::MetafileRecord) {
        tables.colours =
            int(header.colorsUsed > 0 && header.colorsUsed < full ? header.colorsUsed : full);
        qint64 held = std::max<qint64>(info.size() - tableAt, 0) / entrySize;
        if (!dib.bits)
            held = std::min(held, tableEntries);
        for (int i = 0; i < tables.colours; ++i)
            tables.palette[size_t(i)] = i < held ? entry(i) : defaultColor(i, bits);
        return tables;
    }
    qint64 count = header.colorsUsed == 0 ? full : header.colorsUsed;
    if (entrySize == 3 && dib.tableRoom && *dib.tableRoom > tableAt)
        count = std::min(count, (*dib.tableRoom - tableAt) / 3);
    if (!info.has(tableAt, count * entrySize))
        return std::nullopt;
    tables.colours = int(std::min(count, full));
    for (int i = 0; i < tables.colours; ++i)
        tables.palette[size_t(i)] = entry(i);
    return tables;
}

} // namespace pictures::dibformat
