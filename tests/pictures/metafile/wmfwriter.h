#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <initializer_list>

// Assembles a placeable Windows metafile record by record. Fields are given in
// the order they are stored, which for most records is last argument first.
class WmfWriter {
public:
    // bounds in metafile units, unitsPerInch as the placeable header holds it.
    WmfWriter(QRect bounds, int unitsPerInch, int objects = 8);

    WmfWriter& add(uint16_t function, std::initializer_list<int> words);
    WmfWriter& addWithTail(uint16_t function, std::initializer_list<int> words,
                           const QByteArray& tail);

    QByteArray bytes() const;
    // The same file with its checksum spoiled.
    QByteArray bytesWithBadChecksum() const;

private:
    QRect bounds_;
    int unitsPerInch_;
    int objects_;
    QByteArray records_;
};
