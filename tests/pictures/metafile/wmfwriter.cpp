/*
 * Encodes metafile records into one growing buffer as they are added, then builds both headers and
 * the end record around a copy of it whenever the bytes are asked for.
 */
#include "wmfwriter.h"

#include "emfwriter.h"

WmfWriter::WmfWriter(QRect bounds, int unitsPerInch, int objects)
    : bounds_(bounds), unitsPerInch_(unitsPerInch), objects_(objects) {}

WmfWriter& WmfWriter::add(uint16_t function, std::initializer_list<int> words) {
    return addWithTail(function, words, {});
}

WmfWriter& WmfWriter::addWithTail(uint16_t function, std::initializer_list<int> words,
                                  const QByteArray& tail) {
    QByteArray payload;
    for (int w : words) {
        appendU16(payload, uint16_t(w));
    }
    payload.append(tail);
    // Records are counted in 16-bit words, so an odd tail gets a zero byte: 3 bytes become 4.
    payload.resize((payload.size() + 1) & ~1, '\0');
    // The size includes its own two words and the function's one: five arguments without a tail
    // give 3 + 5 = 8.
    appendU32(records_, uint32_t(3 + payload.size() / 2));
    appendU16(records_, function);
    records_.append(payload);
    return *this;
}

QByteArray WmfWriter::bytes() const {
    QByteArray placeable;
    appendU32(placeable, 0x9AC6CDD7);
    appendU16(placeable, 0);
    // QRect::right() is left + width - 1, so the exclusive edges are computed here.
    for (int v : {bounds_.left(), bounds_.top(), bounds_.left() + bounds_.width(),
                  bounds_.top() + bounds_.height()}) {
        appendU16(placeable, uint16_t(v));
    }
    appendU16(placeable, uint16_t(unitsPerInch_));
    appendU32(placeable, 0);
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it.
    for (int i = 0; i < 20; i += 2) {
        checksum ^= uint16_t(uint8_t(placeable[i]) | uint8_t(placeable[i + 1]) << 8);
    }
    appendU16(placeable, checksum);

    QByteArray eof;
    appendU32(eof, 3);
    appendU16(eof, 0);
    QByteArray header;
    appendU16(header, 1);
    appendU16(header, 9);
    appendU16(header, 0x300);
    // In words, the 18-byte header included and the placeable one left out.
    appendU32(header, uint32_t((18 + records_.size() + eof.size()) / 2));
    appendU16(header, uint16_t(objects_));
    appendU32(header, 0);
    appendU16(header, 0);
    return placeable + header + records_ + eof;
}

QByteArray WmfWriter::bytesWithBadChecksum() const {
    QByteArray spoiled = bytes();
    spoiled[20] = char(spoiled[20] ^ 0x01);
    return spoiled;
}
