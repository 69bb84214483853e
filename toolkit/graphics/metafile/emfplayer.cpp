/*
 * Plays an enhanced metafile onto a Canvas. play walks the records in file order and playRecord
 * offers each one to a chain of handlers until one accepts its type. The handlers read the fields
 * from one moving reader, so fields must be read in the order the record stores them, and then
 * change the canvas's device context or draw with it. Created pens, brushes and fonts wait in
 * objects_ under the handle the file gives them until a record selects them or names a brush for a
 * region. Records whose counts do not fit their data are skipped, and the play goes on with the
 * next.
 */
#include "emfplayer.h"

#include "ansitext.h"
#include "dib.h"
#include "emfobjects.h"

#include <algorithm>
#include <cmath>

namespace graphics::metafile {

namespace {

// Record types of the enhanced metafile format.
enum : quint32 {
    emrPolyBezier = 2,
    emrPolygon = 3,
    emrPolyline = 4,
    emrPolyBezierTo = 5,
    emrPolylineTo = 6,
    emrPolyPolyline = 7,
    emrPolyPolygon = 8,
    emrSetWindowExtEx = 9,
    emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11,
    emrSetViewportOrgEx = 12,
    emrEof = 14,
    emrSetPixelV = 15,
    emrSetMapMode = 17,
    emrSetBkMode = 18,
    emrSetPolyFillMode = 19,
    emrSetRop2 = 20,
    emrSetTextAlign = 22,
    emrSetTextColor = 24,
    emrSetBkColor = 25,
    emrOffsetClipRgn = 26,
    emrMoveToEx = 27,
    emrExcludeClipRect = 29,
    emrIntersectClipRect = 30,
    emrScaleViewportExtEx = 31,
    emrScaleWindowExtEx = 32,
    emrSaveDc = 33,
    emrRestoreDc = 34,
    emrSetWorldTransform = 35,
    emrModifyWorldTransform = 36,
    emrSelectObject = 37,
    emrCreatePen = 38,
    emrCreateBrushIndirect = 39,
    emrDeleteObject = 40,
    emrAngleArc = 41,
    emrEllipse = 42,
    emrRectangle = 43,
    emrRoundRect = 44,
    emrArc = 45,
    emrChord = 46,
    emrPie = 47,
    emrCreatePalette = 49,
    emrLineTo = 54,
    emrArcTo = 55,
    emrPolyDraw = 56,
    emrSetArcDirection = 57,
    emrBeginPath = 59,
    emrEndPath = 60,
    emrCloseFigure = 61,
    emrFillPath = 62,
    emrStrokeAndFillPath = 63,
    emrStrokePath = 64,
    emrSelectClipPath = 67,
    emrAbortPath = 68,
    emrFillRgn = 71,
    emrFrameRgn = 72,
    emrInvertRgn = 73,
    emrPaintRgn = 74,
    emrExtSelectClipRgn = 75,
    emrBitBlt = 76,
    emrStretchBlt = 77,
    emrSetDiBitsToDevice = 80,
    emrStretchDiBits = 81,
    emrExtCreateFontIndirectW = 82,
    emrExtTextOutA = 83,
    emrExtTextOutW = 84,
    emrPolyBezier16 = 85,
    emrPolygon16 = 86,
    emrPolyline16 = 87,
    emrPolyBezierTo16 = 88,
    emrPolylineTo16 = 89,
    emrPolyPolyline16 = 90,
    emrPolyPolygon16 = 91,
    emrPolyDraw16 = 92,
    emrCreateMonoBrush = 93,
    emrCreateDibPatternBrushPt = 94,
    emrExtCreatePen = 95,
    emrAlphaBlend = 114,
    emrSmallTextOut = 108,
    emrTransparentBlt = 116,
    emrGradientFill = 118,
};

// Type and size, four bytes each. The size that a record states includes these eight bytes.
constexpr qsizetype recordHeaderSize = 8;
// Many drawing records begin with a bounding rectangle of four 32-bit numbers, which the player
// skips, as it does not need it.
constexpr qsizetype boundsSize = 16;
constexpr int minimumTableSize = 256;
// A handle with this bit set names one of the system's stock objects instead of an entry of
// objects_: 0x80000005 is stock object 5.
constexpr quint32 stockObjectBit = 0x80000000;
constexpr quint32 mwtIdentity = 1;
constexpr quint32 mwtLeftMultiply = 2;
constexpr quint32 mwtRightMultiply = 3;
constexpr quint32 mwtSet = 4;
constexpr quint32 etoGlyphIndex = 0x10;
constexpr quint32 etoPdy = 0x2000;
constexpr quint32 srcCopy = 0x00CC0020;
// In characters. A text record that claims more is left undrawn, which also bounds the string
// built from it.
constexpr qsizetype longestText = 8192;

// x is read in a statement of its own because C++ leaves the order in which arguments are
// evaluated open: with both reads inside the call, x and y could change places. The other small
// readers below keep at most one read in a call for the same reason.
QPointF readPoint(ByteReader& in) {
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

// The corners are taken as stored, so the width or height is negative when the file gives them the
// other way round; code that needs an ordered box must normalize it.
QRectF readBox(ByteReader& in) {
    const QPointF topLeft = readPoint(in);
    return QRectF(topLeft, readPoint(in));
}

std::optional<QPolygonF> readPoints(ByteReader& in, quint32 count, bool small) {
    const qsizetype each = small ? 4 : 8;
    // Checked before anything is reserved, so that a false count cannot ask for more memory than
    // the record's own size justifies. With 20 bytes left, at most 5 small points or 2 large ones
    // are accepted.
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
std::optional<std::vector<QPolygonF>> readPolyPoints(ByteReader& in, bool small) {
    in.skip(boundsSize);
    const quint32 polygons = in.u32();
    const quint32 total = in.u32();
    // Each polygon has a 4-byte count, so the bytes left limit how many there can be before the
    // vector is allocated.
    if (polygons > static_cast<quint64>(in.remaining() / 4)) {
        return std::nullopt;
    }
    std::vector<quint32> counts(polygons);
    // Summed in 64 bits so that the total cannot wrap: two counts of 0x80000000 give 0x100000000,
    // which fails the test below, where 32 bits would give 0 and pass. Whether the points are
    // really there is checked by readPoints, polygon by polygon.
    quint64 sum = 0;
    for (quint32& c : counts) {
        c = in.u32();
        sum += c;
    }
    if (sum > total) {
        return std::nullopt;
    }
    std::vector<QPolygonF> result;
    result.reserve(polygons);
    for (quint32 c : counts) {
        auto points = readPoints(in, c, small);
        if (!points) {
            return std::nullopt;
        }
        result.push_back(std::move(*points));
    }
    return result;
}

// Floats from the file may be infinite or not a number, and repeated products may overflow. Only
// the six affine parts are tested, as readXform sets no others.
bool finiteTransform(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

QTransform readXform(ByteReader& in) {
    const double m11 = in.f32();
    const double m12 = in.f32();
    const double m21 = in.f32();
    const double m22 = in.f32();
    const double dx = in.f32();
    return QTransform(m11, m12, m21, m22, dx, in.f32());
}

} // namespace

// A header that states 10 handles still gets a table made for 256, while one that states 1000 gets
// 1000.
EmfPlayer::EmfPlayer(const QByteArray& bytes, const EmfHeader& header, Canvas& canvas)
    : bytes_(bytes), canvas_(canvas), objects_(std::max<int>(minimumTableSize, header.handles)) {}

void EmfPlayer::play() {
    const ByteReader file(bytes_);
    qsizetype position = 0;
    // The work limit is tested between records, so a single record always runs to its handler's
    // own end.
    while (file.contains(position, recordHeaderSize) && !canvas_.exhausted()) {
        ByteReader head = file.sub(position, recordHeaderSize);
        const quint32 type = head.u32();
        const quint32 size = head.u32();
        // A size below 8 must end the play: with a size of 0 the position would never advance and
        // the loop would not end. A record that reaches past the end of the file is not played
        // even in part.
        if (type == emrEof || size < recordHeaderSize || !file.contains(position, size)) {
            break;
        }
        // This reader begins at the record's header and not after it, because the offsets stored
        // in records, such as those of bitmaps and strings, count from there. The seek only moves
        // the reading position past type and size.
        ByteReader record = file.sub(position, size);
        record.seek(recordHeaderSize);
        // Records that draw nothing cost something too, so a file made of them also reaches the
        // limit: with 100,000 units allowed, at most 100,001 records are played.
        canvas_.spend(1);
        playRecord(type, record);
        position += size;
    }
}

// The first handler that returns true ends the chain. A handler that returns false must not have
// read anything, since the next one expects the reader at the record's first field. Types that no
// handler accepts are passed over.
void EmfPlayer::playRecord(quint32 type, ByteReader& in) {
    playState(type, in) || playObject(type, in) || playShape(type, in) || playPath(type, in) ||
        playClip(type, in) || playBitmap(type, in) || playText(type, in) || playGradient(type, in);
}

bool EmfPlayer::playState(quint32 type, ByteReader& in) {
    DcState& s = canvas_.state();
    switch (type) {
    case emrSetWindowExtEx:
        s.mapping.setWindowExtent(readSize(in));
        break;
    case emrSetWindowOrgEx:
        s.mapping.setWindowOrigin(readPoint(in));
        break;
    case emrSetViewportExtEx:
        s.mapping.setViewportExtent(readSize(in));
        break;
    case emrSetViewportOrgEx:
        s.mapping.setViewportOrigin(readPoint(in));
        break;
    case emrScaleViewportExtEx:
    case emrScaleWindowExtEx: {
        const double xNum = in.i32();
        const double xDenom = in.i32();
        const double yNum = in.i32();
        const double yDenom = in.i32();
        if (type == emrScaleViewportExtEx) {
            s.mapping.scaleViewportExtent(xNum, xDenom, yNum, yDenom);
        } else {
            s.mapping.scaleWindowExtent(xNum, xDenom, yNum, yDenom);
        }
        break;
    }
    case emrSetMapMode:
        s.mapping.setMode(int(in.u32()));
        break;
    case emrSetBkMode:
        // Only the value 2 turns this on, so an unknown value counts as off; the fill mode and the
        // arc direction below are read in the same way.
        s.opaqueBackground = in.u32() == 2;
        break;
    case emrSetPolyFillMode:
        s.windingFill = in.u32() == 2;
        break;
    case emrSetRop2:
        s.rop2 = int(in.u32());
        break;
    case emrSetTextAlign:
        s.textAlign = int(in.u32());
        break;
    case emrSetTextColor:
        s.textColor = fromColorRef(in.u32());
        break;
    case emrSetBkColor:
        s.backgroundColor = fromColorRef(in.u32());
        break;
    case emrSetArcDirection:
        s.clockwiseArcs = in.u32() == 2;
        break;
    case emrMoveToEx:
        canvas_.moveTo(readPoint(in));
        break;
    case emrSaveDc:
        canvas_.dc().save();
        break;
    case emrRestoreDc:
        canvas_.dc().restore(in.i32());
        break;
    case emrSetWorldTransform:
        setWorldTransform(readXform(in), mwtSet);
        break;
    case emrModifyWorldTransform: {
        // The matrix comes before the mode in the record, so it is read in a separate statement
        // first.
        const QTransform t = readXform(in);
        setWorldTransform(t, in.u32());
        break;
    }
    default:
        return false;
    }
    return true;
}

// Builds the new matrix in a copy and stores it only when it is finite, so that a bad record
// leaves the current one in force. An unknown mode changes nothing.
void EmfPlayer::setWorldTransform(const QTransform& transform, quint32 mode) {
    QTransform& world = canvas_.state().world;
    QTransform result = world;
    switch (mode) {
    case mwtIdentity:
        result.reset();
        break;
    case mwtLeftMultiply:
        // In Qt's products the left factor acts first. With a world that doubles and a new
        // transform that adds 10, the point 1 becomes 22 here (1 + 10, doubled), but 12 when
        // multiplied from the right (doubled, plus 10).
        result = transform * world;
        break;
    case mwtRightMultiply:
        result = world * transform;
        break;
    case mwtSet:
        result = transform;
        break;
    default:
        break;
    }
    if (finiteTransform(result)) {
        world = result;
    }
}

bool EmfPlayer::playObject(quint32 type, ByteReader& in) {
    switch (type) {
    case emrSelectObject:
        selectObject(in.u32());
        break;
    case emrDeleteObject:
        // An object deleted while selected stays in use, because selectObject copied it into the
        // device context's state.
        objects_.remove(in.u32());
        break;
    case emrCreatePen: {
        const quint32 handle = in.u32();
        objects_.put(handle, readEmfLogPen(in));
        break;
    }
    case emrExtCreatePen: {
        const quint32 handle = in.u32();
        // The pen's reader gets the whole record from its header on, not just what follows the
        // handle, so that offsets in it keep their meaning.
        objects_.put(handle, readEmfExtPen(in.sub(0, in.size())));
        break;
    }
    case emrCreateBrushIndirect: {
        const quint32 handle = in.u32();
        objects_.put(handle, readEmfLogBrush(in));
        break;
    }
    case emrCreateMonoBrush:
    case emrCreateDibPatternBrushPt: {
        const quint32 handle = in.u32();
        in.u32(); // colour usage
        const quint32 offBmi = in.u32();
        const quint32 cbBmi = in.u32();
        const quint32 offBits = in.u32();
        const quint32 cbBits = in.u32();
        Brush brush;
        brush.style = Brush::Pattern;
        brush.color = Qt::gray;
        // decodeDib gives a null image for bits it cannot read. The brush is stored even so, with
        // gray as its colour, and the handle stays usable.
        brush.pattern = decodeDib(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits));
        brush.monochrome = type == emrCreateMonoBrush;
        objects_.put(handle, brush);
        break;
    }
    case emrExtCreateFontIndirectW: {
        const quint32 handle = in.u32();
        objects_.put(handle, readEmfLogFont(in));
        break;
    }
    case emrCreatePalette:
        // Stored only so that the handle is taken: selectObject looks for pens, brushes and fonts,
        // so selecting a palette changes nothing.
        objects_.put(in.u32(), Palette{});
        break;
    default:
        return false;
    }
    return true;
}

void EmfPlayer::selectObject(quint32 handle) {
    // The stock object lives in this local variable because the pointer below refers to it until
    // its value has been copied into the state.
    const GdiObject stock = (handle & stockObjectBit) ? emfStockObject(handle) : GdiObject{};
    const GdiObject* object = (handle & stockObjectBit) ? &stock : objects_.get(handle);
    // A handle with no object behind it leaves the current selection as it is.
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
    }
}

// Finds a brush without selecting it, for records that name their own. The result is null for an
// unknown handle or for an object of another kind, so callers must test it.
const Brush* EmfPlayer::brushAt(quint32 handle) const {
    // Built once and kept, since the function returns a pointer that must outlive the call.
    // std::get throws if one of these stock objects is not a brush, so the list must hold brush
    // numbers only.
    static const Brush stockBrushes[] = {
        std::get<Brush>(emfStockObject(0)), std::get<Brush>(emfStockObject(1)),
        std::get<Brush>(emfStockObject(2)), std::get<Brush>(emfStockObject(3)),
        std::get<Brush>(emfStockObject(4)), std::get<Brush>(emfStockObject(5))};
    if (handle & stockObjectBit) {
        const quint32 index = handle & ~stockObjectBit;
        // 0x80000005 gives index 5, the last one in the table; 0x80000006 gives null.
        return index < std::size(stockBrushes) ? &stockBrushes[index] : nullptr;
    }
    const GdiObject* object = objects_.get(handle);
    return object ? std::get_if<Brush>(object) : nullptr;
}

bool EmfPlayer::playShape(quint32 type, ByteReader& in) {
    switch (type) {
    case emrPolyBezier:
    case emrPolygon:
    case emrPolyline:
    case emrPolyBezierTo:
    case emrPolylineTo:
    case emrPolyBezier16:
    case emrPolygon16:
    case emrPolyline16:
    case emrPolyBezierTo16:
    case emrPolylineTo16: {
        // The five types with 16-bit coordinates, 85 to 89, follow the same order as their 32-bit
        // counterparts, 2 to 6. This test and the switch below rely on that.
        const bool small = type >= emrPolyBezier16;
        in.skip(boundsSize);
        const auto points = readPoints(in, in.u32(), small);
        if (!points) {
            break;
        }
        // Brings both families to one set of cases: 86 - 85 + 2 = 3, which is emrPolygon. What
        // remains for the default is emrPolylineTo.
        switch (small ? type - emrPolyBezier16 + emrPolyBezier : type) {
        case emrPolyBezier:
            canvas_.polyBezier(*points);
            break;
        case emrPolygon:
            canvas_.polygon(*points);
            break;
        case emrPolyline:
            canvas_.polyline(*points);
            break;
        case emrPolyBezierTo:
            canvas_.polyBezierTo(*points);
            break;
        default:
            canvas_.polylineTo(*points);
            break;
        }
        break;
    }
    case emrPolyPolyline:
    case emrPolyPolygon:
    case emrPolyPolyline16:
    case emrPolyPolygon16: {
        const bool small = type >= emrPolyPolyline16;
        const auto polygons = readPolyPoints(in, small);
        if (!polygons) {
            break;
        }
        if (type == emrPolyPolyline || type == emrPolyPolyline16) {
            canvas_.polyPolyline(*polygons);
        } else {
            canvas_.polyPolygon(*polygons);
        }
        break;
    }
    case emrPolyDraw:
    case emrPolyDraw16: {
        in.skip(boundsSize);
        const quint32 count = in.u32();
        const auto points = readPoints(in, count, type == emrPolyDraw16);
        // The types follow the points, one byte for each, so this can be tested only once the
        // points have been read. It also keeps the two lists handed to polyDraw equally long.
        if (!points || count > quint64(in.remaining())) {
            break;
        }
        std::vector<quint8> kinds(count);
        for (quint8& k : kinds) {
            k = in.u8();
        }
        canvas_.polyDraw(*points, kinds);
        break;
    }
    case emrLineTo:
        canvas_.lineTo(readPoint(in));
        break;
    case emrSetPixelV: {
        const QPointF at = readPoint(in);
        canvas_.setPixel(at, fromColorRef(in.u32()));
        break;
    }
    case emrRectangle:
        canvas_.rectangle(readBox(in));
        break;
    case emrEllipse:
        canvas_.ellipse(readBox(in));
        break;
    case emrRoundRect: {
        const QRectF box = readBox(in);
        canvas_.roundRect(box, readSize(in));
        break;
    }
    case emrArc:
    case emrArcTo:
    case emrChord:
    case emrPie: {
        const QRectF box = readBox(in);
        const QPointF start = readPoint(in);
        const QPointF end = readPoint(in);
        const auto kind = type == emrArc     ? Canvas::ArcKind::Arc
                          : type == emrArcTo ? Canvas::ArcKind::ArcTo
                          : type == emrChord ? Canvas::ArcKind::Chord
                                             : Canvas::ArcKind::Pie;
        canvas_.arc(kind, box, start, end);
        break;
    }
    case emrAngleArc: {
        const QPointF center = readPoint(in);
        const double radius = in.u32();
        const double start = in.f32();
        canvas_.angleArc(center, radius, start, in.f32());
        break;
    }
    default:
        return false;
    }
    return true;
}

bool EmfPlayer::playPath(quint32 type, ByteReader& in) {
    // These records carry no shapes. The path is collected in the canvas and stays there between
    // records, so their order in the file decides what is filled, stroked or clipped.
    switch (type) {
    case emrBeginPath:
        canvas_.beginPath();
        break;
    case emrEndPath:
        canvas_.endPath();
        break;
    case emrAbortPath:
        canvas_.abortPath();
        break;
    case emrCloseFigure:
        canvas_.closeFigure();
        break;
    case emrFillPath:
        canvas_.fillPath();
        break;
    case emrStrokePath:
        canvas_.strokePath();
        break;
    case emrStrokeAndFillPath:
        canvas_.strokeAndFillPath();
        break;
    case emrSelectClipPath:
        canvas_.selectClipPath(int(in.u32()));
        break;
    default:
        return false;
    }
    return true;
}

// RGNDATA: a header, then rectangles in device units.
std::optional<QRegion> EmfPlayer::readRegion(ByteReader& in, quint32 size) const {
    // The header takes 32 bytes: 8 skipped, 4 for the count and 20 skipped. Each rectangle takes
    // 16 more, so a size of 64 has room for two.
    if (size < 32 || size > quint64(in.remaining())) {
        return std::nullopt;
    }
    ByteReader data = in.sub(in.position(), size);
    data.skip(8);
    const quint32 count = data.u32();
    data.skip(20);
    if (count > quint64(data.remaining() / 16)) {
        return std::nullopt;
    }
    std::vector<QRect> rects;
    rects.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QRectF box = readBox(data);
        const QRectF mapped = canvas_.deviceToPicture().mapRect(box.normalized());
        // Cut to a million pixels each way before rounding, because toRect needs values that fit
        // an int: a coordinate of 2,000,000,000 enlarged twice would not. Boxes that lie outside
        // or have no area are dropped.
        const QRectF seen = mapped.intersected(QRectF(-1e6, -1e6, 2e6, 2e6));
        if (!seen.isEmpty()) {
            rects.push_back(seen.toRect());
        }
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

bool EmfPlayer::playClip(quint32 type, ByteReader& in) {
    switch (type) {
    case emrIntersectClipRect:
        canvas_.intersectClip(readBox(in));
        break;
    case emrExcludeClipRect:
        canvas_.excludeClip(readBox(in));
        break;
    case emrOffsetClipRgn:
        canvas_.offsetClip(readPoint(in));
        break;
    case emrExtSelectClipRgn: {
        const quint32 size = in.u32();
        const int mode = int(in.u32());
        // A size of 0 means that the record has no region; readRegion then returns none, which
        // selectClip tells apart from an empty region by the mode.
        canvas_.selectClip(readRegion(in, size), mode);
        break;
    }
    case emrFillRgn:
    case emrPaintRgn:
    case emrInvertRgn: {
        in.skip(boundsSize);
        const quint32 size = in.u32();
        // Painting uses the selected brush, while filling names its own between the size and the
        // region data, so that handle must be read before readRegion starts. If it is no brush,
        // nothing is painted.
        const Brush* brush = &canvas_.state().brush;
        if (type == emrFillRgn) {
            brush = brushAt(in.u32());
        }
        const auto region = readRegion(in, size);
        if (region && type == emrInvertRgn) {
            canvas_.invertRegion(*region);
        } else if (region && brush) {
            canvas_.fillRegion(*region, *brush);
        }
        break;
    }
    case emrFrameRgn: {
        in.skip(boundsSize);
        const quint32 size = in.u32();
        const Brush* brush = brushAt(in.u32());
        const QSizeF stroke =
            canvas_.deviceToPicture().mapRect(QRectF(QPointF(), readSize(in))).size();
        const auto region = readRegion(in, size);
        if (region && brush) {
            // At least one pixel, so that a thin frame does not vanish in a reduced picture: a
            // stroke of 1 at a quarter of the size rounds to 0 and is raised to 1.
            canvas_.frameRegion(*region, *brush, stroke.toSize().expandedTo(QSize(1, 1)));
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

bool EmfPlayer::playBitmap(quint32 type, ByteReader& in) {
    switch (type) {
    case emrBitBlt:
    case emrStretchBlt:
    case emrAlphaBlend:
    case emrTransparentBlt:
        stretchBits(in, type);
        break;
    case emrStretchDiBits:
    case emrSetDiBitsToDevice: {
        in.skip(boundsSize);
        const QPointF dest = readPoint(in);
        const QPointF source = readPoint(in);
        const QSizeF sourceSize = readSize(in);
        const quint32 offBmi = in.u32();
        const quint32 cbBmi = in.u32();
        const quint32 offBits = in.u32();
        const quint32 cbBits = in.u32();
        in.u32(); // colour usage
        // emrSetDiBitsToDevice has neither a raster operation nor a destination size: it copies
        // the pixels at their own size.
        const quint32 rop = type == emrStretchDiBits ? in.u32() : srcCopy;
        const QSizeF destSize = type == emrStretchDiBits ? readSize(in) : sourceSize;
        const QImage image = decodeDib(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits));
        // Source rows count from the bottom of a bottom-up bitmap.
        const double top = dibIsBottomUp(in.sub(offBmi, cbBmi))
                               ? image.height() - source.y() - sourceSize.height()
                               : source.y();
        canvas_.bitmap(QRectF(dest, destSize), image, QRectF(QPointF(source.x(), top), sourceSize),
                       rop);
        break;
    }
    default:
        return false;
    }
    return true;
}

// EMR_BITBLT, EMR_STRETCHBLT, EMR_ALPHABLEND and EMR_TRANSPARENTBLT share
// their layout; the first has no source size, which is then the destination's.
void EmfPlayer::stretchBits(ByteReader& in, quint32 type) {
    in.skip(boundsSize);
    const QPointF destOrigin = readPoint(in);
    const QRectF dest(destOrigin, readSize(in));
    const quint32 rop = in.u32();
    const QPointF source = readPoint(in);
    in.skip(24 + 4 + 4); // source transform, background colour, colour usage
    const quint32 offBmi = in.u32();
    const quint32 cbBmi = in.u32();
    const quint32 offBits = in.u32();
    const quint32 cbBits = in.u32();
    QSizeF sourceSize = dest.size();
    if (in.remaining() >= 8) {
        sourceSize = readSize(in);
    }
    // Without a bitmap header there is no source, and the operation combines only the brush and
    // the destination.
    if (cbBmi == 0) {
        canvas_.patBlt(dest, rop);
        return;
    }
    const quint32 acSrcAlpha = 1;
    // In a blending record this field holds the blend function, whose highest byte says whether
    // the pixels have their own alpha: 0x01FF0000 >> 24 is 1.
    const bool alpha = type == emrAlphaBlend && (rop >> 24) == acSrcAlpha;
    QImage image = alpha ? decodeDibWithAlpha(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits))
                         : decodeDib(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits));
    if (type == emrTransparentBlt && !image.isNull()) {
        // Gives four bytes a pixel, as the loop's cast needs, with the alpha of opaque images set
        // to 255. The key from rgb() has that alpha too, so whole values can be compared.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Here the field holds a colour instead of a raster operation. Pixels exactly equal to it
        // become fully transparent.
        const QRgb key = fromColorRef(rop).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::replace(line, line + image.width(), key, QRgb(0));
        }
    }
    // Blending records keep other data in place of a raster operation.
    const bool copies = type == emrTransparentBlt || type == emrAlphaBlend;
    canvas_.bitmap(dest, image, QRectF(source, sourceSize), copies ? srcCopy : rop);
}

bool EmfPlayer::playText(quint32 type, ByteReader& in) {
    if (type == emrSmallTextOut) {
        playSmallText(in);
        return true;
    }
    if (type != emrExtTextOutA && type != emrExtTextOutW) {
        return false;
    }
    in.skip(boundsSize + 12); // bounds, graphics mode, scales
    Canvas::TextRun run;
    run.reference = readPoint(in);
    const quint32 count = in.u32();
    const quint32 offString = in.u32();
    run.options = in.u32();
    // The rectangle is in the record whatever the options say, so it must be read to reach the
    // next field; it is used below only if the options ask for it.
    const QRectF box = readBox(in);
    const quint32 offDx = in.u32();
    // True is returned although nothing is drawn, because the record's type has been recognized.
    if (run.options & etoGlyphIndex || count == 0 || count > longestText) {
        return true; // glyph numbers of a font we do not have cannot be drawn
    }
    const bool wide = type == emrExtTextOutW;
    const ByteReader chars = in.sub(offString, qsizetype(count) * (wide ? 2 : 1));
    if (chars.overrun()) {
        return true;
    }
    if (wide) {
        ByteReader units = chars;
        for (quint32 i = 0; i < count; ++i) {
            run.text.append(QChar(char16_t(units.u16())));
        }
    } else {
        run.text = decodeAnsi(chars.data(), chars.size(), canvas_.state().font.charset);
    }
    if (run.options & 0x6) {
        run.box = box;
    }
    // With etoPdy each character has a horizontal and a vertical distance, so 3 characters take 24
    // bytes instead of 12. Only the horizontal one is kept.
    const qsizetype step = run.options & etoPdy ? 8 : 4;
    ByteReader dx = in.sub(offDx, qsizetype(count) * step);
    // The canvas wants one advance for each character or none at all, so the spacing is left out
    // when the decoded text has another length than the record's count.
    if (offDx != 0 && !dx.overrun() && run.text.size() == qsizetype(count)) {
        for (quint32 i = 0; i < count; ++i) {
            run.advances.push_back(dx.i32());
            dx.skip(step - 4);
        }
    }
    canvas_.text(run);
    return true;
}

// EMR_SMALLTEXTOUT: a reference point and the characters, 8-bit ones when
// ETO_SMALL_CHARS says so, with an optional clipping rectangle before them.
void EmfPlayer::playSmallText(ByteReader& in) {
    constexpr quint32 etoNoRect = 0x100;
    constexpr quint32 etoSmallChars = 0x200;
    Canvas::TextRun run;
    run.reference = readPoint(in);
    const quint32 count = in.u32();
    run.options = in.u32();
    in.skip(12); // graphics mode, scales
    // Must be settled before the characters are located: they begin where reading stops, which is
    // 16 bytes later when there is a rectangle.
    if (!(run.options & etoNoRect)) {
        run.box = readBox(in);
    }
    if (run.options & etoGlyphIndex || count == 0 || count > longestText) {
        return;
    }
    const bool small = run.options & etoSmallChars;
    const ByteReader chars = in.sub(in.position(), qsizetype(count) * (small ? 1 : 2));
    if (chars.overrun()) {
        return;
    }
    if (small) {
        run.text = decodeAnsi(chars.data(), chars.size(), canvas_.state().font.charset);
    } else {
        ByteReader units = chars;
        for (quint32 i = 0; i < count; ++i) {
            run.text.append(QChar(char16_t(units.u16())));
        }
    }
    canvas_.text(run);
}

// EMR_GRADIENTFILL: vertices with 16-bit colours, then rectangles shaded from
// one corner's colour to the other's, or triangles, filled with the mean of
// their corners.
bool EmfPlayer::playGradient(quint32 type, ByteReader& in) {
    if (type != emrGradientFill) {
        return false;
    }
    in.skip(boundsSize);
    const quint32 vertexCount = in.u32();
    const quint32 shapeCount = in.u32();
    const quint32 mode = in.u32();
    const bool triangles = mode == 2;
    // A vertex takes 16 bytes: two 32-bit coordinates and four 16-bit colour parts. A triangle
    // takes three 4-byte indices and a rectangle two.
    if (vertexCount > quint64(in.remaining() / 16) ||
        shapeCount > quint64(in.remaining() / (triangles ? 12 : 8))) {
        return true;
    }
    std::vector<std::pair<QPointF, QColor>> vertices(vertexCount);
    for (auto& [at, color] : vertices) {
        at = readPoint(in);
        // The high byte is the 8-bit colour: 0xFF00 becomes 255. The fourth part is read only to
        // get past it.
        const int red = in.u16() >> 8;
        const int green = in.u16() >> 8;
        const int blue = in.u16() >> 8;
        in.u16();
        color = QColor(red, green, blue);
    }
    // One record can hold very many shapes, and play tests the work limit only between records.
    for (quint32 i = 0; i < shapeCount && !canvas_.exhausted(); ++i) {
        std::vector<quint32> corners(triangles ? 3 : 2);
        for (quint32& c : corners) {
            c = in.u32();
            // Tested before the index is used. A wrong one ends the record, but the shapes before
            // it stay drawn.
            if (c >= vertexCount) {
                return true;
            }
        }
        if (triangles) {
            QPolygonF shape;
            int red = 0, green = 0, blue = 0;
            for (quint32 c : corners) {
                shape.append(vertices[c].first);
                red += vertices[c].second.red();
                green += vertices[c].second.green();
                blue += vertices[c].second.blue();
            }
            // Corners with red 255, 0 and 0 give 85. The invalid second colour makes shade fill
            // with the first alone.
            canvas_.shade(shape, QColor(red / 3, green / 3, blue / 3), QColor(), false);
        } else {
            const auto& [from, fromColor] = vertices[corners[0]];
            const auto& [to, toColor] = vertices[corners[1]];
            canvas_.shade(QPolygonF(QRectF(from, to).normalized()), fromColor, toColor, mode == 1);
        }
    }
    return true;
}

} // namespace graphics::metafile
