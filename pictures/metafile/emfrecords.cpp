/*
 * Reads the fields that enhanced metafile records share, each call advancing the reader past what
 * it took.
 */
#include "emfrecords.h"

namespace pictures::metafile::emf {

QPointF readPoint(ByteReader& in) {
    // Reading x into a local fixes the order, since C++ leaves the evaluation order of constructor
    // arguments open.
    const int x = in.i32();
    return QPointF(x, in.i32());
}

QPointF readSmallPoint(ByteReader& in) {
    const int x = in.i16();
    return QPointF(x, in.i16());
}

QSizeF readSize(ByteReader& in) {
    const int cx = in.i32();
    return QSizeF(cx, in.i32());
}

QRectF readBox(ByteReader& in) {
    const QPointF topLeft = readPoint(in);
    return QRectF(topLeft, readPoint(in));
}

std::optional<QPolygonF> readPoints(ByteReader& in, quint32 count, bool small) {
    const qsizetype each = small ? 4 : 8;
    // Checked by division before reserving, so a false count allocates nothing: 20 bytes left
    // allow 2 large points or 5 small ones.
    if (count > static_cast<quint64>(in.remaining() / each)) {
        return std::nullopt;
    }
    QPolygonF points;
    points.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        points.append(small ? readSmallPoint(in) : readPoint(in));
    }
    return points;
}

// EMR_POLYPOLY*: polygon counts, then all their points.
} // namespace pictures::metafile::emf
