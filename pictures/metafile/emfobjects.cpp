/*
 * Turns the pen, brush and font structures of enhanced metafile records, and the numbers of stock
 * objects, into the player's own objects. Readers that take their ByteReader by reference consume
 * fields in file order, so values of no use are still read to reach the next one. The extended pen
 * gets its whole record by value instead, because its bitmap offsets count from the record's
 * start.
 */
#include "emfobjects.h"

#include "recordbitmaps.h"

namespace pictures::metafile {

namespace {

constexpr quint32 psStyleMask = 0xF;
constexpr quint32 psEndCapMask = 0xF00;
constexpr quint32 psJoinMask = 0xF000;
constexpr quint32 psGeometric = 0x10000;
constexpr quint32 psUserStyle = 7;
constexpr quint32 psAlternate = 8;
constexpr quint32 bsNull = 1;
constexpr int faceNameLength = 32;

// Splits the style word into its bit fields: 0x10102 gives line style 2, end cap 0x100 and join 0.
// The geometric bit is left to the caller.
Pen penOfStyle(quint32 style) {
    Pen pen;
    const quint32 kind = style & psStyleMask;
    pen.style = kind == psUserStyle ? Pen::Solid : kind == psAlternate ? Pen::Dot : int(kind);
    pen.endCap = int(style & psEndCapMask);
    pen.join = int(style & psJoinMask);
    return pen;
}

Brush solidBrush(QColor color) {
    Brush b;
    b.color = color;
    return b;
}

Pen solidPen(QColor color) {
    Pen p;
    p.color = color;
    return p;
}

} // namespace

Pen readEmfLogPen(ByteReader& in) {
    Pen pen = penOfStyle(in.u32());
    pen.width = in.i32();
    // The width is stored as a point, whose y is not used.
    in.i32();
    pen.color = fromColorRef(in.u32());
    return pen;
}

Pen readEmfExtPen(ByteReader record) {
    // Skips the record's type, size and pen handle, four bytes each.
    record.seek(12);
    const quint32 offBmi = record.u32();
    const quint32 cbBmi = record.u32();
    const quint32 offBits = record.u32();
    const quint32 cbBits = record.u32();
    const quint32 style = record.u32();
    Pen pen = penOfStyle(style);
    // Cosmetic pens are one pixel wide whatever they say.
    const quint32 width = record.u32();
    pen.width = (style & psGeometric) ? double(width) : 0.0;
    const quint32 brushStyle = record.u32();
    pen.color = fromColorRef(record.u32());
    if (brushStyle == bsNull) {
        pen.style = Pen::Null;
    }
    if (cbBmi > 0) {
        // A pattern pen: drawn in the pattern's middle colour.
        const QImage pattern = recordBitmap(record.sub(offBmi, cbBmi), record.sub(offBits, cbBits));
        // A pattern that cannot be decoded leaves the colour read above.
        if (!pattern.isNull()) {
            pen.color = pattern.pixelColor(pattern.width() / 2, pattern.height() / 2);
        }
    }
    return pen;
}

Brush readEmfLogBrush(ByteReader& in) {
    Brush brush;
    const quint32 style = in.u32();
    brush.color = fromColorRef(in.u32());
    brush.hatch = int(in.u32());
    // Any other style, pattern brushes included, falls back to a solid brush in the record's
    // colour.
    brush.style = style == Brush::Null      ? Brush::Null
                  : style == Brush::Hatched ? Brush::Hatched
                                            : Brush::Solid;
    return brush;
}

Font readEmfLogFont(ByteReader& in) {
    Font font;
    font.height = in.i32();
    in.i32(); // width
    font.escapement = in.i32();
    in.i32(); // orientation
    font.weight = in.i32();
    font.italic = in.u8() != 0;
    font.underline = in.u8() != 0;
    font.strikeOut = in.u8() != 0;
    font.charset = in.u8();
    in.skip(3); // output and clipping precisions, quality
    font.pitchAndFamily = in.u8();
    for (int i = 0; i < faceNameLength; ++i) {
        const char16_t c = in.u16();
        if (c == 0) {
            // Leaves the rest of the name field unread, so the reader does not end at a fixed
            // place.
            break;
        }
        font.face.append(QChar(c));
    }
    return font;
}

GdiObject emfStockObject(quint32 index) {
    // Callers pass the handle as it is: 0x80000005 becomes 5, the null brush.
    switch (index & 0x7FFFFFFF) {
    case 0:
    case 18: // DC_BRUSH
        return solidBrush(Qt::white);
    case 1:
        return solidBrush(QColor(0xC0, 0xC0, 0xC0));
    case 2:
        return solidBrush(QColor(0x80, 0x80, 0x80));
    case 3:
        return solidBrush(QColor(0x40, 0x40, 0x40));
    case 4:
        return solidBrush(Qt::black);
    case 5: {
        Brush none;
        none.style = Brush::Null;
        return none;
    }
    case 6:
        return solidPen(Qt::white);
    case 7:
    case 19: // DC_PEN
        return solidPen(Qt::black);
    case 8: {
        Pen none;
        none.style = Pen::Null;
        return none;
    }
    // The stock fonts all become the default Font.
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        return Font{};
    default:
        return std::monostate{};
    }
}

} // namespace pictures::metafile
