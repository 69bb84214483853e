/*
 * Assembles little-endian numbers from single bytes, so that the bounds check in u8 serves the
 * wider reads too.
 */
#include "bytereader.h"

#include <cstring>

namespace pictures::metafile {

// The end itself is a valid position; beyond it the reader is parked there, so later reads yield
// zero as well.
void ByteReader::seek(qsizetype position) {
    if (position < 0 || position > size_) {
        overrun_ = true;
        pos_ = size_;
        return;
    }
    pos_ = position;
}

uint8_t ByteReader::u8() {
    if (remaining() < 1) {
        overrun_ = true;
        pos_ = size_;
        return 0;
    }
    return static_cast<uint8_t>(data_[pos_++]);
}

uint16_t ByteReader::u16() {
    // Two statements fix the order of the reads, which a single expression would leave open.
    const uint16_t low = u8();
    return static_cast<uint16_t>(low | (u8() << 8));
}

uint32_t ByteReader::u32() {
    const uint32_t low = u16();
    return low | (static_cast<uint32_t>(u16()) << 16);
}

float ByteReader::f32() {
    const uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ByteReader::contains(qsizetype offset, qsizetype count) const {
    // Subtracting avoids the overflow that offset + count could cause.
    return offset >= 0 && count >= 0 && offset <= size_ && count <= size_ - offset;
}

ByteReader ByteReader::sub(qsizetype offset, qsizetype count) const {
    if (!contains(offset, count)) {
        ByteReader empty;
        empty.overrun_ = true;
        return empty;
    }
    return ByteReader(data_ + offset, count);
}

} // namespace pictures::metafile
