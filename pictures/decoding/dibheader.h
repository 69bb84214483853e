#pragma once

// The header, bit masks and colour table of a device-independent bitmap, as
// the DIB decoder reads them (dib.h).
#include "dib.h"

#include <QRgb>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace pictures::dibformat {

enum Compression : uint32_t {
    biRgb = 0,
    biRle8 = 1,
    biRle4 = 2,
    biBitfields = 3,
    biJpeg = 4,
    biPng = 5,
    biAlphaBitfields = 6,
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;

    Channel() = default;
    explicit Channel(uint32_t m) : mask(m) {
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
    qint64 size = 0; // of the header itself
    qint64 width = 0;
    qint64 height = 0; // rows of the picture, without an icon's mask
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = biRgb;
    uint32_t colorsUsed = 0;

    bool runLength() const { return compression == biRle8 || compression == biRle4; }
    // JPEG or PNG bits, which a metafile record may carry.
    bool embedded() const { return compression == biJpeg || compression == biPng; }
};

// The fields of a header the container may hold, checked: nothing for one
// that the decoder does not read.
std::optional<Header> readHeader(const Dib& dib);

struct Tables {
    std::array<Channel, 4> channels; // red, green, blue, alpha
    std::array<QRgb, 256> palette{};
    // The colour table's entries that indices may name, at most 256.
    int colours = 0;
    // Where in the info the masks and colour table end, for bits that follow them.
    qint64 end = 0;
};

// The bit masks and colour table of a bitmap with that header, completed as
// its container says; nothing where it needs them whole and they are not.
std::optional<Tables> readTables(const Dib& dib, const Header& header);

} // namespace pictures::dibformat
