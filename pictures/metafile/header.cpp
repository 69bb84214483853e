/*
 * Checks the headers of enhanced and placeable Windows metafiles and works out the pixel size to
 * draw each picture at. Both parsers return nothing when the signature or the checks fail.
 * Otherwise they jump to fixed offsets for the remaining fields and derive the size last, since it
 * depends on those fields.
 */
#include "header.h"

#include "bytereader.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pictures::metafile {

namespace {

constexpr quint32 emrHeader = 1;
constexpr quint32 emfSignature = 0x464D4520; // " EMF"
constexpr qsizetype emfHeaderMinimum = 88;

constexpr quint32 placeableKey = 0x9AC6CDD7;
constexpr qsizetype placeableSize = 22;
constexpr qsizetype wmfHeaderSize = 18;
// Windows metafiles are most often written in twips; a header that gives no
// resolution is read as such rather than refused.
constexpr int defaultUnitsPerInch = 1440;
constexpr double screenDpi = 96.0;

QRect readRect(ByteReader& in) {
    const int left = in.i32();
    const int top = in.i32();
    const int right = in.i32();
    const int bottom = in.i32();
    // Built from corner points, so right() and bottom() return the stored values; a width given to
    // QRect would shift them by one.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int clampToInt(double value) {
    // Negative values become 0 and large ones INT_MAX, because converting an out-of-range double
    // to int is undefined.
    return static_cast<int>(std::clamp(std::round(value), 0.0, static_cast<double>(INT_MAX)));
}

// Spans are computed in 64 bits: a lying header may give coordinates whose
// difference does not fit in 32.
double span(int from, int to) {
    return std::abs(static_cast<double>(to) - from);
}

QSize emfPictureSize(const EmfHeader& header) {
    const QSize& dev = header.device;
    const QSize& mm = header.millimeters;
    const QRect& frame = header.frame;
    if (dev.width() > 0 && dev.height() > 0 && mm.width() > 0 && mm.height() > 0 &&
        frame.left() != frame.right() && frame.top() != frame.bottom()) {
        // The frame is in hundredths of a millimetre, hence the 100. A frame 21000 wide on a
        // device of 1920 pixels and 480 mm gives 21000 * 1920 / 48000 = 840 pixels.
        return QSize(
            clampToInt(span(frame.left(), frame.right()) * dev.width() / (mm.width() * 100.0)),
            clampToInt(span(frame.top(), frame.bottom()) * dev.height() / (mm.height() * 100.0)));
    }
    // Without a usable device size or frame, the bounds decide. They are inclusive, so 0 to 99
    // makes 100 pixels.
    const QRect& b = header.bounds;
    return QSize(clampToInt(span(b.left(), b.right()) + 1),
                 clampToInt(span(b.top(), b.bottom()) + 1));
}

} // namespace

std::optional<EmfHeader> parseEmfHeader(const QByteArray& bytes) {
    ByteReader in(bytes);
    const quint32 type = in.u32();
    const quint32 size = in.u32();
    EmfHeader header;
    header.bounds = readRect(in);
    header.frame = readRect(in);
    const quint32 signature = in.u32();
    // The accepted size also covers the reads below, which end at byte 72 + 16 = 88.
    if (in.overrun() || type != emrHeader || signature != emfSignature || size < emfHeaderMinimum ||
        size > static_cast<quint64>(bytes.size())) {
        return std::nullopt;
    }
    in.seek(56);
    header.handles = in.u16();
    in.seek(72);
    const int devX = in.i32();
    const int devY = in.i32();
    const int mmX = in.i32();
    const int mmY = in.i32();
    header.device = QSize(devX, devY);
    header.millimeters = QSize(mmX, mmY);
    header.pictureSize = emfPictureSize(header);
    return header;
}

std::optional<WmfHeader> parsePlaceableWmfHeader(const QByteArray& bytes) {
    ByteReader in(bytes);
    if (in.u32() != placeableKey) {
        return std::nullopt;
    }
    // The checksum includes the key, so reading starts over: ten 16-bit words are combined by XOR
    // and the eleventh must equal the result.
    in.seek(0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i) {
        checksum ^= in.u16();
    }
    if (in.u16() != checksum || in.overrun()) {
        return std::nullopt;
    }
    // Skips the 4-byte key and a 16-bit field to reach the bounds.
    in.seek(6);
    WmfHeader header;
    const int left = in.i16();
    const int top = in.i16();
    const int right = in.i16();
    const int bottom = in.i16();
    header.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    header.unitsPerInch = in.u16();
    // Zero would otherwise be the divisor of the scale below.
    if (header.unitsPerInch == 0) {
        header.unitsPerInch = defaultUnitsPerInch;
    }
    in.seek(placeableSize + 6 + 4);
    header.objects = in.u16();
    // Data that ends within the standard header puts the offset at its end, not beyond.
    header.recordsOffset = std::min(bytes.size(), placeableSize + wmfHeaderSize);
    const double scale = screenDpi / header.unitsPerInch;
    // At 1440 units per inch, 2880 units are 2 inches, or 192 pixels.
    header.pictureSize =
        QSize(clampToInt(span(left, right) * scale), clampToInt(span(top, bottom) * scale));
    return header;
}

} // namespace pictures::metafile
