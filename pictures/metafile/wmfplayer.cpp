/*
 * Walks a Windows metafile record by record and turns the records into calls on the canvas. play
 * finds each record's bounds and hands on a reader limited to its parameters; playRecord offers it
 * to the handlers in turn until one returns true, which means the function was recognised, not
 * that something was drawn. Creation records put objects into numbered slots, which later records
 * name to select, fill or clip. Colours, pen, brush, font and mapping live in the canvas's state,
 * so the order of records decides how a shape looks.
 */
#include "wmfplayer.h"

#include "ansitext.h"
#include "pictures/picture.h"
#include "recordbitmaps.h"
#include "workprices.h"

#include <algorithm>

namespace pictures::metafile {

namespace {

// Record functions of the Windows metafile format.
enum : quint16 {
    metaEof = 0x0000,
    metaSaveDc = 0x001E,
    metaCreatePalette = 0x00F7,
    metaSetBkMode = 0x0102,
    metaSetRop2 = 0x0104,
    metaSetPolyFillMode = 0x0106,
    metaRestoreDc = 0x0127,
    metaInvertRegion = 0x012A,
    metaPaintRegion = 0x012B,
    metaSelectClipRegion = 0x012C,
    metaSelectObject = 0x012D,
    metaSetTextAlign = 0x012E,
    metaDibCreatePatternBrush = 0x0142,
    metaDeleteObject = 0x01F0,
    metaCreatePatternBrush = 0x01F9,
    metaSetBkColor = 0x0201,
    metaSetTextColor = 0x0209,
    metaSetWindowOrg = 0x020B,
    metaSetWindowExt = 0x020C,
    metaOffsetWindowOrg = 0x020F,
    metaLineTo = 0x0213,
    metaMoveTo = 0x0214,
    metaOffsetClipRgn = 0x0220,
    metaFillRegion = 0x0228,
    metaCreatePenIndirect = 0x02FA,
    metaCreateFontIndirect = 0x02FB,
    metaCreateBrushIndirect = 0x02FC,
    metaPolygon = 0x0324,
    metaPolyline = 0x0325,
    metaScaleWindowExt = 0x0410,
    metaExcludeClipRect = 0x0415,
    metaIntersectClipRect = 0x0416,
    metaEllipse = 0x0418,
    metaRectangle = 0x041B,
    metaSetPixel = 0x041F,
    metaTextOut = 0x0521,
    metaPolyPolygon = 0x0538,
    metaRoundRect = 0x061C,
    metaPatBlt = 0x061D,
    metaCreateRegion = 0x06FF,
    metaArc = 0x0817,
    metaPie = 0x081A,
    metaChord = 0x0830,
    // The high byte of the blit functions is used by playBitmap as a count of parameter words: 9
    // here, 11 for metaStretchBlt.
    metaBitBlt = 0x0922,
    metaStretchBlt = 0x0B23,
    metaDibBitBlt = 0x0940,
    metaExtTextOut = 0x0A32,
    metaDibStretchBlt = 0x0B41,
    metaSetDibToDev = 0x0D33,
    metaStretchDib = 0x0F43,
};

// A 32-bit size, counted in 16-bit words and including this header, then the 16-bit function.
constexpr qsizetype recordHeaderSize = 6;
constexpr int minimumTableSize = 32;
constexpr int faceNameLength = 32;
// Either of these two option bits means that a rectangle precedes the string in metaExtTextOut.
constexpr quint16 etoOpaqueOrClipped = 0x6;
constexpr quint32 bsPattern = 3;
constexpr quint32 srcCopy = 0x00CC0020;

// Most records list their arguments last first: y before x, bottom before top.
QPointF readPointYX(ByteReader& in) {
    // Read into a local first: C++ leaves the order in which arguments are evaluated open, so two
    // reads inside one call could swap the coordinates. The words 20, 10 become the point (10,
    // 20).
    const int y = in.i16();
    return QPointF(in.i16(), y);
}

QPointF readPointXY(ByteReader& in) {
    const int x = in.i16();
    return QPointF(x, in.i16());
}

QSizeF readSizeYX(ByteReader& in) {
    const int height = in.i16();
    return QSizeF(in.i16(), height);
}

// The words come as bottom, right, top, left. The box is not normalized, so swapped corners give a
// negative width or height.
QRectF readBoxBottomFirst(ByteReader& in) {
    const QPointF bottomRight = readPointYX(in);
    return QRectF(readPointYX(in), bottomRight);
}

std::optional<QPolygonF> readPoints(ByteReader& in, quint32 count) {
    // Checked before reserving, so that a false count cannot ask for a huge allocation. Three
    // points need 12 bytes; with 11 left, 11 / 4 = 2 and the whole shape is refused rather than
    // cut short.
    if (count > static_cast<quint64>(in.remaining() / 4)) {
        return std::nullopt;
    }
    QPolygonF points;
    points.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        points.append(readPointXY(in));
    }
    return points;
}

Font readLogFont(ByteReader& in) {
    Font font;
    font.height = in.i16();
    // Values that are not used are still read, since the fields after them are found only by
    // position.
    in.i16(); // width
    font.escapement = in.i16();
    in.i16(); // orientation
    font.weight = in.i16();
    font.italic = in.u8() != 0;
    font.underline = in.u8() != 0;
    font.strikeOut = in.u8() != 0;
    font.charset = in.u8();
    in.skip(3); // output and clipping precisions, quality
    font.pitchAndFamily = in.u8();
    // The record may end before the full 32 bytes of the name, so only what is there is decoded.
    // The charset has to be known by now, as it governs the decoding.
    const qsizetype length = std::min<qsizetype>(faceNameLength, in.remaining());
    font.face = decodeAnsi(in.data() + in.position(), length, font.charset);
    return font;
}

// Region object: a header, then scans of equal height, each a list of
// left-right pairs.
Region readRegion(ByteReader& in) {
    in.skip(10);
    const int scans = in.u16();
    in.skip(2 + 8);
    std::vector<QRect> rects;
    // Both loops also stop on an overrun, so counts larger than the record do not keep them
    // running.
    for (int s = 0; s < scans && !in.overrun(); ++s) {
        const int count = in.u16();
        const int top = in.u16();
        const int bottom = in.u16();
        // The count is of coordinates, not pairs: with 4 of them, 10, 20, 30, 40, and rows 0 to 5,
        // the scan yields two rectangles 10 wide and 5 high. An odd one at the end is left out.
        for (int i = 0; i + 1 < count && !in.overrun(); i += 2) {
            const int left = in.u16();
            const int right = in.u16();
            if (right > left && bottom > top) {
                rects.emplace_back(left, top, right - left, bottom - top);
            }
        }
        // One more word closes each scan; skipping it puts the reader at the next scan's count.
        in.u16();
    }
    Region region;
    // A region that runs past its record comes back empty instead of half read, and still takes
    // its slot in the object table.
    if (!in.overrun()) {
        region.rects = std::move(rects);
    }
    return region;
}

} // namespace

// The bytes and the canvas are held by reference and must outlive the player. The object table has
// at least 32 slots, even when the header announces fewer.
WmfPlayer::WmfPlayer(const QByteArray& bytes, const WmfHeader& header, Canvas& canvas)
    : bytes_(bytes), recordsOffset_(header.recordsOffset), canvas_(canvas),
      objects_(std::max(minimumTableSize, header.objects)) {}

void WmfPlayer::play(const std::stop_token& abandon) {
    const ByteReader file(bytes_);
    qsizetype position = recordsOffset_;
    // The allowance is looked at between records, so a picture that uses it up keeps what was
    // drawn so far.
    while (file.contains(position, recordHeaderSize) && !canvas_.exhausted()) {
        stopIfAbandoned(abandon);
        ByteReader head = file.sub(position, recordHeaderSize);
        // Widened before doubling, as a 32-bit word count times two can exceed 32 bits. A size of
        // 7 means 14 bytes, 8 of them parameters.
        const qint64 size = qint64(head.u32()) * 2;
        const quint16 function = head.u16();
        // A size below the header's would let the position stall or land inside the same record,
        // so it ends the picture, as does a record reaching past the end of the file.
        if (function == metaEof || size < recordHeaderSize || !file.contains(position, size)) {
            break;
        }
        ByteReader record = file.sub(position + recordHeaderSize, size - recordHeaderSize);
        canvas_.spend(work::perRecord);
        playRecord(function, record);
        // Advances by the stated size, not by what the handler read, so an unknown or partly read
        // record does not upset the next one.
        position += size;
    }
}

void WmfPlayer::playRecord(quint16 function, ByteReader& in) {
    playState(function, in) || playObject(function, in) || playShape(function, in) ||
        playRegion(function, in) || playBitmap(function, in) || playText(function, in);
}

bool WmfPlayer::playState(quint16 function, ByteReader& in) {
    DcState& s = canvas_.state();
    switch (function) {
    case metaSetBkColor:
        s.backgroundColor = fromColorRef(in.u32());
        break;
    case metaSetTextColor:
        s.textColor = fromColorRef(in.u32());
        break;
    case metaSetBkMode:
        s.opaqueBackground = in.u16() == 2;
        break;
    case metaSetRop2:
        s.rop2 = in.u16();
        break;
    case metaSetPolyFillMode:
        s.windingFill = in.u16() == 2;
        break;
    case metaSetTextAlign:
        s.textAlign = in.u16();
        break;
    case metaSetWindowOrg:
        s.mapping.setWindowOrigin(readPointYX(in));
        break;
    case metaSetWindowExt:
        s.mapping.setWindowExtent(readSizeYX(in));
        break;
    case metaOffsetWindowOrg:
        s.mapping.offsetWindowOrigin(readPointYX(in));
        break;
    case metaScaleWindowExt: {
        // Stored last first, denominator before numerator and y before x, but passed on with x
        // first and numerators leading.
        const double yDenom = in.i16();
        const double yNum = in.i16();
        const double xDenom = in.i16();
        const double xNum = in.i16();
        s.mapping.scaleWindowExtent(xNum, xDenom, yNum, yDenom);
        break;
    }
    case metaMoveTo:
        canvas_.moveTo(readPointYX(in));
        break;
    case metaSaveDc:
        canvas_.dc().save();
        break;
    case metaRestoreDc:
        // Read as signed, because in GDI a negative number counts back from the current state
        // instead of naming a saved one.
        canvas_.dc().restore(in.i16());
        break;
    default:
        // The viewport and the map mode stay as the placeable header set them:
        // they are the picture's own place, not the file's to change.
        return false;
    }
    return true;
}

bool WmfPlayer::playObject(quint16 function, ByteReader& in) {
    switch (function) {
    case metaSelectObject:
        selectObject(in.u16());
        break;
    case metaDeleteObject:
        objects_.remove(in.u16());
        break;
    case metaCreatePenIndirect: {
        Pen pen;
        const quint16 style = in.u16();
        // One word packs three settings, masked but not shifted: 0x2101 gives style 1, end cap
        // 0x100 and join 0x2000.
        pen.style = style & 0xF;
        pen.endCap = style & 0xF00;
        pen.join = style & 0xF000;
        pen.width = in.i16();
        // GDI stores the pen's width as a point; its y is passed over to reach the colour.
        in.i16();
        pen.color = fromColorRef(in.u32());
        objects_.putInFirstFree(pen);
        break;
    }
    case metaCreateBrushIndirect: {
        Brush brush;
        const quint16 style = in.u16();
        brush.color = fromColorRef(in.u32());
        brush.hatch = in.u16();
        // Styles other than null and hatched are drawn as solid in the brush's colour.
        brush.style = style == Brush::Null      ? Brush::Null
                      : style == Brush::Hatched ? Brush::Hatched
                                                : Brush::Solid;
        objects_.putInFirstFree(brush);
        break;
    }
    case metaDibCreatePatternBrush: {
        Brush brush;
        const quint16 style = in.u16();
        in.u16(); // colour usage
        brush.style = Brush::Pattern;
        // Grey is what remains if the bitmap is not decoded.
        brush.color = Qt::gray;
        const ByteReader dib = in.sub(in.position(), in.remaining());
        // The cost is settled from the bitmap's header before any pixel is decoded, and only if
        // the style calls for decoding here.
        if (style != bsPattern && canvas_.affordImage(dibPixels(dib))) {
            brush.pattern = packedRecordBitmap(dib);
        }
        objects_.putInFirstFree(brush);
        break;
    }
    case metaCreatePatternBrush: {
        // An old device-dependent bitmap: its grey stands for the pattern.
        Brush brush;
        brush.color = Qt::gray;
        objects_.putInFirstFree(brush);
        break;
    }
    case metaCreateFontIndirect:
        objects_.putInFirstFree(readLogFont(in));
        break;
    case metaCreatePalette:
        // Palettes are not used for drawing; the empty object only keeps the slot numbers right.
        objects_.putInFirstFree(Palette{});
        break;
    case metaCreateRegion:
        objects_.putInFirstFree(readRegion(in));
        break;
    default:
        return false;
    }
    return true;
}

// Pens, brushes and fonts are copied into the state, so deleting the object later leaves the
// current one in use. A region becomes the clip at once, a palette has no effect, and an empty
// slot changes nothing.
void WmfPlayer::selectObject(quint16 index) {
    const GdiObject* object = objects_.get(index);
    if (!object) {
        return;
    }
    DcState& s = canvas_.state();
    if (const auto* pen = std::get_if<Pen>(object)) {
        s.pen = *pen;
    } else if (const auto* brush = std::get_if<Brush>(object)) {
        s.brush = *brush;
    } else if (const auto* font = std::get_if<Font>(object)) {
        s.font = *font;
    } else if (const auto* region = std::get_if<Region>(object)) {
        canvas_.selectClip(toPicture(*region), 5);
    }
}

bool WmfPlayer::playShape(quint16 function, ByteReader& in) {
    switch (function) {
    case metaLineTo:
        canvas_.lineTo(readPointYX(in));
        break;
    case metaPolygon:
    case metaPolyline: {
        const auto points = readPoints(in, in.u16());
        if (points && function == metaPolygon) {
            canvas_.polygon(*points);
        } else if (points) {
            canvas_.polyline(*points);
        }
        break;
    }
    case metaPolyPolygon: {
        const quint16 polygons = in.u16();
        // The counts of all polygons come before the first point, two bytes each, and must fit
        // before the vector is sized.
        if (polygons > in.remaining() / 2) {
            break;
        }
        std::vector<quint16> counts(polygons);
        for (quint16& c : counts) {
            c = in.u16();
        }
        std::vector<QPolygonF> shapes;
        for (quint16 c : counts) {
            const auto points = readPoints(in, c);
            if (!points) {
                // One polygon that does not fit drops the whole record. It still returns true,
                // since the function was recognised and no other handler should try it.
                return true;
            }
            shapes.push_back(*points);
        }
        canvas_.polyPolygon(shapes);
        break;
    }
    case metaRectangle:
        canvas_.rectangle(readBoxBottomFirst(in));
        break;
    case metaEllipse:
        canvas_.ellipse(readBoxBottomFirst(in));
        break;
    case metaRoundRect: {
        // The corner size is stored ahead of the box, so it must be read before the call.
        const QSizeF corner = readSizeYX(in);
        canvas_.roundRect(readBoxBottomFirst(in), corner);
        break;
    }
    case metaArc:
    case metaPie:
    case metaChord: {
        // The end point is stored before the start point, and both before the box.
        const QPointF end = readPointYX(in);
        const QPointF start = readPointYX(in);
        const QRectF box = readBoxBottomFirst(in);
        const auto kind = function == metaArc   ? Canvas::ArcKind::Arc
                          : function == metaPie ? Canvas::ArcKind::Pie
                                                : Canvas::ArcKind::Chord;
        canvas_.arc(kind, box, start, end);
        break;
    }
    case metaSetPixel: {
        const QColor color = fromColorRef(in.u32());
        canvas_.setPixel(readPointYX(in), color);
        break;
    }
    case metaPatBlt: {
        const quint32 rop = in.u32();
        // The size precedes the position, hence the local; the rectangle is then built from the
        // position read after it.
        const QSizeF size = readSizeYX(in);
        canvas_.patBlt(QRectF(readPointYX(in), size), rop);
        break;
    }
    default:
        return false;
    }
    return true;
}

// Null both for an empty slot and for an object of another kind, so callers need a single check.
const Region* WmfPlayer::regionAt(quint16 index) const {
    const GdiObject* object = objects_.get(index);
    return object ? std::get_if<Region>(object) : nullptr;
}

// Uses the transform in force now, not the one when the region was created: the same region lands
// elsewhere once the window origin or extent has changed.
QRegion WmfPlayer::toPicture(const Region& region) const {
    return canvas_.pictureRegion(std::vector<QRectF>(region.rects.begin(), region.rects.end()),
                                 canvas_.transform());
}

bool WmfPlayer::playRegion(quint16 function, ByteReader& in) {
    switch (function) {
    case metaSelectClipRegion: {
        const Region* region = regionAt(in.u16());
        // Unlike selectObject, a slot without a region is not ignored here: the canvas is told
        // that there is none.
        canvas_.selectClip(region ? std::optional<QRegion>(toPicture(*region)) : std::nullopt, 5);
        break;
    }
    case metaFillRegion:
    case metaPaintRegion:
    case metaInvertRegion: {
        const Region* region = regionAt(in.u16());
        // Painting uses the selected brush; filling names its own in a second index, read after
        // the region's. If that slot holds no brush, nothing is filled, whereas inverting needs no
        // brush at all.
        const Brush* brush = &canvas_.state().brush;
        if (function == metaFillRegion) {
            const GdiObject* object = objects_.get(in.u16());
            brush = object ? std::get_if<Brush>(object) : nullptr;
        }
        if (region && function == metaInvertRegion) {
            canvas_.invertRegion(toPicture(*region));
        } else if (region && brush) {
            canvas_.fillRegion(toPicture(*region), *brush);
        }
        break;
    }
    case metaIntersectClipRect:
        canvas_.intersectClip(readBoxBottomFirst(in));
        break;
    case metaExcludeClipRect:
        canvas_.excludeClip(readBoxBottomFirst(in));
        break;
    case metaOffsetClipRgn:
        canvas_.offsetClip(readPointYX(in));
        break;
    default:
        return false;
    }
    return true;
}

bool WmfPlayer::playBitmap(quint16 function, ByteReader& in) {
    // The old blits carry a device-dependent bitmap, the others a DIB.
    const bool oldBitmap = function == metaBitBlt || function == metaStretchBlt;
    const bool blit = oldBitmap || function == metaDibBitBlt || function == metaDibStretchBlt;
    const bool stretch =
        function == metaStretchBlt || function == metaDibStretchBlt || function == metaStretchDib;
    if (!blit && function != metaStretchDib && function != metaSetDibToDev) {
        return false;
    }
    // A blit without a bitmap has exactly as many parameter words as the high
    // byte of its function says, one of them reserved before the destination.
    const bool withBitmap = !blit || in.size() / 2 != (function >> 8);
    // Kept for metaSetDibToDev, which carries no raster operation and simply copies.
    quint32 rop = srcCopy;
    if (function != metaSetDibToDev) {
        rop = in.u32();
    }
    if (function == metaStretchDib || function == metaSetDibToDev) {
        in.u16(); // colour usage
    }
    if (function == metaSetDibToDev) {
        in.skip(4); // scan count, first scan
    }
    QSizeF sourceSize;
    if (stretch) {
        sourceSize = readSizeYX(in);
    }
    const QPointF source = readPointYX(in);
    if (!withBitmap) {
        in.u16();
    }
    const QSizeF destSize = readSizeYX(in);
    const QPointF dest = readPointYX(in);
    // Records that do not stretch leave the size at QSizeF's invalid default, which counts as
    // empty; taking the destination's size draws them one to one.
    if (sourceSize.isEmpty()) {
        sourceSize = destSize;
    }
    const QRectF box(dest, destSize);
    // Without a bitmap there is only the brush and the picture to combine, so the blit becomes a
    // pattern fill.
    if (!withBitmap) {
        canvas_.patBlt(box, rop);
        return true;
    }
    const ByteReader bits = in.sub(in.position(), in.remaining());
    // Must come before decoding, which is itself part of the cost. A refused bitmap is passed over
    // and the record counts as handled.
    if (!canvas_.affordImage(oldBitmap ? bitmap16Pixels(bits) : dibPixels(bits))) {
        return true;
    }
    const QImage image = oldBitmap ? decodeBitmap16(bits) : packedRecordBitmap(bits);
    // StretchDIBits and SetDIBitsToDevice count source rows from the bottom of
    // a bottom-up bitmap; the blits count them from the top.
    const bool fromBottom = !blit && dibIsBottomUp(bits);
    // In a bottom-up bitmap 100 rows high, 30 rows starting at row 10 from the bottom begin at 100
    // - 10 - 30 = 60 from the top.
    const double top = fromBottom ? image.height() - source.y() - sourceSize.height() : source.y();
    canvas_.bitmap(box, image, QRectF(QPointF(source.x(), top), sourceSize), rop);
    return true;
}

bool WmfPlayer::playText(quint16 function, ByteReader& in) {
    Canvas::TextRun run;
    if (function == metaTextOut) {
        const quint16 length = in.u16();
        const ByteReader chars = in.sub(in.position(), length);
        // Strings are padded to a whole word: 5 bytes take up 6. The reference point after them
        // would be misread without the padding.
        in.skip((length + 1) & ~1);
        run.reference = readPointYX(in);
        if (chars.overrun() || in.overrun()) {
            return true;
        }
        // Bytes become letters by the charset of the font selected at this moment, so the font's
        // selection must come earlier in the file.
        run.text = decodeAnsi(chars.data(), chars.size(), canvas_.state().font.charset);
    } else if (function == metaExtTextOut) {
        run.reference = readPointYX(in);
        const quint16 length = in.u16();
        run.options = in.u16();
        if (run.options & etoOpaqueOrClipped) {
            const QPointF topLeft = readPointXY(in);
            run.box = QRectF(topLeft, readPointXY(in));
        }
        const ByteReader chars = in.sub(in.position(), length);
        in.skip((length + 1) & ~1);
        if (chars.overrun() || in.overrun()) {
            return true;
        }
        run.text = decodeAnsi(chars.data(), chars.size(), canvas_.state().font.charset);
        // There is one advance per byte of the string. They are used only if all are present and
        // each byte became one character; in a multi-byte charset they would fall on the wrong
        // letters, so the list stays empty.
        if (in.remaining() >= qsizetype(length) * 2 && run.text.size() == length) {
            for (quint16 i = 0; i < length; ++i) {
                run.advances.push_back(in.i16());
            }
        }
    } else {
        return false;
    }
    if (!run.text.isEmpty()) {
        canvas_.text(run);
    }
    return true;
}

} // namespace pictures::metafile
