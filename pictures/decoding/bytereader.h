#pragma once

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pictures {

// The `count` bytes of `bytes` from `offset` on (all of them for -1), as many
// as there are: none where `offset` lies beyond the end.
inline QByteArrayView bytesFrom(QByteArrayView bytes, qint64 offset, qint64 count = -1) {
    if (offset < 0 || offset > bytes.size())
        return {};
    const qint64 left = bytes.size() - offset;
    return bytes.sliced(offset, count < 0 ? left : std::min(count, left));
}

// Little-endian fields of a byte block, read with bounds checks: a read past
// the end gives nothing instead of touching memory outside the block, which
// must outlive the reader.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype size() const { return bytes_.size(); }
    bool has(qint64 offset, qint64 count) const {
        return offset >= 0 && count >= 0 && offset <= bytes_.size() - count;
    }
    const uchar* at(qint64 offset) const {
        return reinterpret_cast<const uchar*>(bytes_.constData()) + offset;
    }

    std::optional<uint8_t> u8(qint64 offset) const {
        if (!has(offset, 1))
            return std::nullopt;
        return *at(offset);
    }
    std::optional<uint16_t> u16(qint64 offset) const {
        if (!has(offset, 2))
            return std::nullopt;
        const uchar* p = at(offset);
        return uint16_t(p[0] | p[1] << 8);
    }
    std::optional<uint32_t> u32(qint64 offset) const {
        if (!has(offset, 4))
            return std::nullopt;
        const uchar* p = at(offset);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    std::optional<int32_t> s32(qint64 offset) const {
        auto v = u32(offset);
        if (!v)
            return std::nullopt;
        return int32_t(*v);
    }

private:
    QByteArrayView bytes_;
};

} // namespace pictures
