#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <optional>

namespace pictures::metafile {

// What the first record of an enhanced metafile tells about the picture.
struct EmfHeader {
    QRect bounds;      // device units of the reference device, inclusive
    QRect frame;       // 0.01 mm, inclusive
    QSize device;      // reference device in pixels
    QSize millimeters; // reference device in millimetres
    quint32 handles = 0;
    QSize pictureSize; // the size the picture is drawn at
};

// The placeable header in front of a Windows metafile, and the standard header
// after it.
struct WmfHeader {
    QRect bounds; // metafile units
    int unitsPerInch = 0;
    int objects = 0; // size of the object table
    qsizetype recordsOffset = 0;
    QSize pictureSize;
};

std::optional<EmfHeader> parseEmfHeader(const QByteArray& bytes);
std::optional<WmfHeader> parsePlaceableWmfHeader(const QByteArray& bytes);

} // namespace pictures::metafile
