/*
 * Builds enhanced metafiles in memory as little-endian bytes. The methods that add records lay out
 * their fields and pass them to addWithTail, which pads, sizes, appends and counts them;
 * addHeaderClaiming goes round it to write a size of the caller's choice. The bytes method puts
 * the file header and the end record around what has gathered in records_, so the totals are
 * worked out last and the writer can still be added to afterwards. The free functions encode
 * numbers and bitmaps for these records.
 */
#include "emfwriter.h"

#include <cstring>

// Low byte first whatever the host's byte order: 0x1234 is written as 34 12.
void appendU16(QByteArray& out, uint16_t value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void appendU32(QByteArray& out, uint32_t value) {
    appendU16(out, uint16_t(value & 0xFFFF));
    appendU16(out, uint16_t(value >> 16));
}

int32_t floatBits(float value) {
    int32_t bits;
    // Copying the bytes keeps the bit pattern, where a cast would convert the value: 1.0f gives
    // 0x3F800000, not 1.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The fields add up to the 40 bytes announced first: three of 4 bytes, two of 2, then six of 4. A
// negative height keeps its two's complement bits, which is how a top-down bitmap is marked. A
// caller that needs a colour table appends it to the result.
QByteArray dibInfo(int width, int height, int bitCount, uint32_t colorsUsed, uint32_t compression) {
    QByteArray info;
    appendU32(info, 40);
    appendU32(info, uint32_t(width));
    appendU32(info, uint32_t(height));
    appendU16(info, 1);
    appendU16(info, uint16_t(bitCount));
    // In order: compression, image size, horizontal and vertical resolution, colours used, colours
    // that matter. An image size of zero is allowed for uncompressed rows.
    for (uint32_t v : {compression, 0u, 0u, 0u, colorsUsed, 0u}) {
        appendU32(info, v);
    }
    return info;
}

QByteArray dibInfo24(int width, int height) {
    return dibInfo(width, height, 24);
}

QByteArray dibBits24(int width, int height, const QList<uint32_t>& rgbTopFirst) {
    QByteArray bits;
    // Rows are rounded up to a multiple of four bytes: 3 pixels take 9 bytes and are stored in 12,
    // 5 take 15 and are stored in 16.
    const int stride = (width * 3 + 3) & ~3;
    for (int row = height - 1; row >= 0; --row) {
        QByteArray line;
        for (int x = 0; x < width; ++x) {
            // A list shorter than the picture is not an error: value() gives 0 past its end, so
            // the missing pixels are black.
            const uint32_t rgb = rgbTopFirst.value(row * width + x);
            // Pixels come as 0xRRGGBB and are stored blue, green, red.
            line.append(char(rgb & 0xFF));
            line.append(char((rgb >> 8) & 0xFF));
            line.append(char((rgb >> 16) & 0xFF));
        }
        line.resize(stride, '\0');
        bits.append(line);
    }
    return bits;
}

EmfWriter::EmfWriter(QRect frame, QRect bounds) : frame_(frame), bounds_(bounds) {}

// Only bytes() reads these, so the call may come before or after the records are added.
void EmfWriter::setDevice(QSize pixels, QSize millimetres) {
    devicePixels_ = pixels;
    deviceMm_ = millimetres;
}

EmfWriter& EmfWriter::add(uint32_t type, std::initializer_list<int32_t> fields) {
    return addWithTail(type, fields, {});
}

EmfWriter& EmfWriter::addWithTail(uint32_t type, std::initializer_list<int32_t> fields,
                                  const QByteArray& tail) {
    QByteArray payload;
    for (int32_t f : fields) {
        appendU32(payload, uint32_t(f));
    }
    payload.append(tail);
    // Record sizes must be multiples of four. One field and a tail of 5 bytes make 9, padded to
    // 12, and the size written is 20 with the type and size fields themselves.
    payload.resize((payload.size() + 3) & ~3, '\0');
    appendU32(records_, type);
    appendU32(records_, uint32_t(8 + payload.size()));
    records_.append(payload);
    ++recordCount_;
    return *this;
}

// The size is written unchecked, and the record counts as one in the file header even if it claims
// to reach over those added after it.
EmfWriter& EmfWriter::addHeaderClaiming(uint32_t type, uint32_t size) {
    appendU32(records_, type);
    appendU32(records_, size);
    ++recordCount_;
    return *this;
}

EmfWriter& EmfWriter::addText(int x, int y, const QString& text, uint32_t options,
                              const QList<int32_t>& advances) {
    // Offsets in a record count from its first byte, so the text starts at 76: 8 bytes of type and
    // size and 17 fields of 4.
    const int fixed = 8 + 16 + 12 + 40; // header, bounds, mode and scales, EMRTEXT
    QByteArray chars;
    for (QChar c : text) {
        appendU16(chars, c.unicode());
    }
    chars.resize((chars.size() + 3) & ~3, '\0');
    // Must be taken before the advances join the same buffer. Three characters fill 6 bytes,
    // padded to 8, so the advances start at 76 + 8 = 84.
    const int32_t offDx = advances.isEmpty() ? 0 : fixed + int32_t(chars.size());
    for (int32_t advance : advances) {
        appendU32(chars, uint32_t(advance));
    }
    return addWithTail(84,
                       {0, 0, 0, 0, 1, 0, 0, x, y, int32_t(text.size()), fixed, int32_t(options), 0,
                        0, 0, 0, offDx},
                       chars);
}

EmfWriter& EmfWriter::addFont(uint32_t handle, int height, int weight, const QString& face,
                              uint8_t pitchAndFamily) {
    QByteArray logfont;
    // Height, width, escapement, orientation and weight, the five 32-bit fields that open a
    // LOGFONT.
    for (int32_t v : {height, 0, 0, 0, weight}) {
        appendU32(logfont, uint32_t(v));
    }
    // Italic, underline, strike-out, character set, precisions, quality.
    logfont.append(QByteArray(7, '\0'));
    logfont.append(char(pitchAndFamily));
    // The face always fills 32 UTF-16 units. Up to 31 leave a closing zero; a longer name is cut
    // at 32 and has none.
    for (int i = 0; i < 32; ++i) {
        appendU16(logfont, i < face.size() ? face[i].unicode() : 0);
    }
    return addWithTail(82, {int32_t(handle)}, logfont);
}

EmfWriter& EmfWriter::addStretchDib(QRect destination, int width, int height,
                                    const QList<uint32_t>& rgbTopFirst) {
    return addStretchDib(destination, QRect(0, 0, width, height), dibInfo24(width, height),
                         dibBits24(width, height, rgbTopFirst));
}

EmfWriter& EmfWriter::addStretchDib(QRect destination, QRect source, const QByteArray& info,
                                    const QByteArray& bits) {
    // 8 bytes of type and size and 18 fields. The header starts here and the bits right after it:
    // at 120 when the header is 40 bytes without a colour table.
    const int fixed = 80;
    return addWithTail(81,
                       {0, 0, 0, 0, destination.x(), destination.y(), source.x(), source.y(),
                        source.width(), source.height(), fixed, int32_t(info.size()),
                        fixed + int32_t(info.size()), int32_t(bits.size()), 0, 0x00CC0020,
                        destination.width(), destination.height()},
                       info + bits);
}

EmfWriter& EmfWriter::addPatternBrush(uint32_t handle, uint32_t usage, const QByteArray& info,
                                      const QByteArray& bits, bool monochrome) {
    // 8 bytes of type and size and 6 fields.
    const int fixed = 32;
    return addWithTail(monochrome ? 93 : 94,
                       {int32_t(handle), int32_t(usage), fixed, int32_t(info.size()),
                        fixed + int32_t(info.size()), int32_t(bits.size())},
                       info + bits);
}

EmfWriter& EmfWriter::addStretchBlt(QRect destination, uint32_t rop, int width, int height,
                                    const QList<uint32_t>& rgbTopFirst) {
    return addBlit(77, destination, rop, QRect(0, 0, width, height), dibInfo24(width, height),
                   dibBits24(width, height, rgbTopFirst));
}

EmfWriter& EmfWriter::addBlit(uint32_t type, QRect destination, uint32_t operation, QRect source,
                              const QByteArray& info, const QByteArray& bits) {
    // 8 bytes of type and size and 25 fields; a field added or removed below must change this too,
    // or both offsets point wrong.
    const int fixed = 108;
    // The source transform holds floats, so the ones of its identity matrix go in as bit patterns
    // among the integers.
    const int32_t one = floatBits(1);
    // bounds, destination, operation, source origin, source transform,
    // background colour, colour usage, bitmap header and bits, source size
    return addWithTail(type,
                       {0,
                        0,
                        0,
                        0,
                        destination.x(),
                        destination.y(),
                        destination.width(),
                        destination.height(),
                        int32_t(operation),
                        source.x(),
                        source.y(),
                        one,
                        0,
                        0,
                        one,
                        0,
                        0,
                        0,
                        0,
                        fixed,
                        int32_t(info.size()),
                        fixed + int32_t(info.size()),
                        int32_t(bits.size()),
                        source.width(),
                        source.height()},
                       info + bits);
}

EmfWriter& EmfWriter::addBitBltWithoutBitmap(QRect destination, uint32_t rop) {
    const int32_t one = floatBits(1);
    // The layout of addBlit without the two closing source size fields. Zero offsets and sizes for
    // the header and bits say that there is no bitmap.
    return add(76, {0,
                    0,
                    0,
                    0,
                    destination.x(),
                    destination.y(),
                    destination.width(),
                    destination.height(),
                    int32_t(rop),
                    0,
                    0,
                    one,
                    0,
                    0,
                    one,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0,
                    0});
}

QByteArray EmfWriter::bytes() const {
    QByteArray eof;
    // End record: type, size, no palette entries, their offset, and the size repeated as the last
    // field.
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) {
        appendU32(eof, v);
    }
    QByteArray header;
    appendU32(header, 1);
    appendU32(header, 88);
    // QRect's right and bottom are inclusive, so bounds 100 wide from 0 end at 99. The frame's far
    // edges are added up instead and give the full 1000.
    for (int v : {bounds_.left(), bounds_.top(), bounds_.right(), bounds_.bottom(), frame_.left(),
                  frame_.top(), frame_.left() + frame_.width(), frame_.top() + frame_.height()}) {
        appendU32(header, uint32_t(v));
    }
    appendU32(header, 0x464D4520);
    appendU32(header, 0x10000);
    // The whole file: with no records it is 88 + 20 = 108 bytes. The record count below adds two,
    // for the header and the end record.
    appendU32(header, uint32_t(88 + records_.size() + eof.size()));
    appendU32(header, uint32_t(recordCount_ + 2));
    appendU16(header, 16); // handles
    appendU16(header, 0);
    // Description length, description offset and palette entries, all absent.
    for (int i = 0; i < 3; ++i) {
        appendU32(header, 0);
    }
    appendU32(header, uint32_t(devicePixels_.width()));
    appendU32(header, uint32_t(devicePixels_.height()));
    appendU32(header, uint32_t(deviceMm_.width()));
    appendU32(header, uint32_t(deviceMm_.height()));
    return header + records_ + eof;
}
