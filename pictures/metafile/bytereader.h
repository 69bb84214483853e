#pragma once

#include <QByteArray>

#include <cstdint>

namespace pictures::metafile {

// Little-endian reader over a byte range that never reads past its end: a read
// beyond it yields zero and marks the reader as overrun, so a short record is
// noticed once, after it has been parsed.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const char* data, qsizetype size) : data_(data), size_(size) {}
    explicit ByteReader(const QByteArray& bytes) : ByteReader(bytes.constData(), bytes.size()) {}

    qsizetype size() const { return size_; }
    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return size_ - pos_; }
    bool overrun() const { return overrun_; }
    const char* data() const { return data_; }

    void seek(qsizetype position);
    void skip(qsizetype count) { seek(pos_ + count); }

    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();

    // The bytes [offset, offset + count) of the whole range, or an empty reader
    // marked as overrun when they do not all lie inside it.
    ByteReader sub(qsizetype offset, qsizetype count) const;
    bool contains(qsizetype offset, qsizetype count) const;

private:
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype pos_ = 0;
    bool overrun_ = false;
};

} // namespace pictures::metafile
