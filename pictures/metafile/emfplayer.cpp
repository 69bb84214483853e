/*
 * Plays an enhanced metafile by walking its records in file order and turning them into calls on a
 * Canvas. play() cuts the bytes into records, and playRecord() offers each to groups of handlers
 * until one knows its type. State records change the canvas's current state, object records fill a
 * table of handles, and selecting a handle copies its object into that state for later drawing. An
 * object must therefore be created before it is selected, and selected before the shapes that need
 * it. A shape whose counts do not fit its data is skipped, and playing goes on.
 */
#include "emfplayer.h"

#include "ansitext.h"
#include "emfobjects.h"
#include "emfrecords.h"
#include "pictures/picture.h"
#include "recordbitmaps.h"
#include "workprices.h"

#include <algorithm>
#include <cmath>

namespace pictures::metafile {

using namespace emf;

namespace {

constexpr qsizetype recordHeaderSize = 8;
constexpr int minimumTableSize = 256;
constexpr quint32 stockObjectBit = 0x80000000;
constexpr quint32 mwtIdentity = 1;
constexpr quint32 mwtLeftMultiply = 2;
constexpr quint32 mwtRightMultiply = 3;
constexpr quint32 mwtSet = 4;

// Reads the bounds, the two totals, one point count for each polygon and then the points of all
// polygons in a row. One polygon that cannot be read gives up the whole record.
std::optional<std::vector<QPolygonF>> readPolyPoints(ByteReader& in, bool small) {
    in.skip(boundsSize);
    const quint32 polygons = in.u32();
    const quint32 total = in.u32();
    // Each count takes four bytes, so a claim of more polygons than the rest of the record can
    // hold is refused before the vector is allocated.
    if (polygons > static_cast<quint64>(in.remaining() / 4)) {
        return std::nullopt;
    }
    std::vector<quint32> counts(polygons);
    // Summed in 64 bits: two counts of 0x80000000 would wrap to 0 in 32 bits and pass the check
    // against the total.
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

// The values are read into locals because C++ leaves the order of evaluating arguments open. A
// single read may stay in the call, since the other five are done by then.
QTransform readXform(ByteReader& in) {
    const double m11 = in.f32();
    const double m12 = in.f32();
    const double m21 = in.f32();
    const double m22 = in.f32();
    const double dx = in.f32();
    return QTransform(m11, m12, m21, m22, dx, in.f32());
}

} // namespace

// The table gets at least 256 slots: a header declaring 40 handles still gives 256, one declaring
// 1000 gives 1000.
EmfPlayer::EmfPlayer(const QByteArray& bytes, const EmfHeader& header, Canvas& canvas)
    : bytes_(bytes), canvas_(canvas), objects_(std::max<int>(minimumTableSize, header.handles)) {}

void EmfPlayer::play(const std::stop_token& abandon) {
    const ByteReader file(bytes_);
    qsizetype position = 0;
    while (file.contains(position, recordHeaderSize) && !canvas_.exhausted()) {
        stopIfAbandoned(abandon);
        ByteReader head = file.sub(position, recordHeaderSize);
        const quint32 type = head.u32();
        const quint32 size = head.u32();
        // A size of 0 would leave the position where it is and play the same record again, and a
        // size past the end would give a record cut short. The records played before such a one
        // stay drawn.
        if (type == emrEof || size < recordHeaderSize || !file.contains(position, size)) {
            break;
        }
        // The reader covers the header as well, because offsets inside a record count from its
        // start; only the position is moved past it.
        ByteReader record = file.sub(position, size);
        record.seek(recordHeaderSize);
        // Charged before the type is looked at, so records that no group knows cost something too.
        canvas_.spend(work::perRecord);
        playRecord(type, record);
        position += size;
    }
}

void EmfPlayer::playRecord(quint32 type, ByteReader& in) {
    // The chain stops at the first group that returns true. The state, object, shape, path and
    // clip groups return false without reading anything, so the next group finds the reader still
    // just past the header. A new group has to keep to that.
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
        // Read as signed, since negative values count back from the latest save: -1 is the last
        // one.
        canvas_.dc().restore(in.i32());
        break;
    case emrSetWorldTransform:
        setWorldTransform(readXform(in), mwtSet);
        break;
    case emrModifyWorldTransform: {
        // The mode follows the matrix in the record, so the matrix has to be read in a statement
        // of its own first.
        const QTransform t = readXform(in);
        setWorldTransform(t, in.u32());
        break;
    }
    default:
        return false;
    }
    return true;
}

// Works on a copy and stores it only at the end, so a mode that is not known or a result that is
// not finite leaves the world transform as it was.
void EmfPlayer::setWorldTransform(const QTransform& transform, quint32 mode) {
    QTransform& world = canvas_.state().world;
    QTransform result = world;
    switch (mode) {
    case mwtIdentity:
        result.reset();
        break;
    case mwtLeftMultiply:
        // Qt applies the left operand first. With a world that doubles and a transform that moves
        // by 10, x = 1 becomes (1 + 10) * 2 = 22 here, and 1 * 2 + 10 = 12 with the operands the
        // other way round.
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
    // The floats come straight from the file and may be infinite or NaN, and a product can
    // overflow. Once stored, such values would spoil each later multiplication too.
    if (isFinite(result)) {
        world = result;
    }
}

bool EmfPlayer::playObject(quint32 type, ByteReader& in) {
    switch (type) {
    case emrSelectObject:
        selectObject(in.u32());
        break;
    case emrDeleteObject:
        objects_.remove(in.u32());
        break;
    case emrCreatePen: {
        const quint32 handle = in.u32();
        objects_.put(handle, readEmfLogPen(in));
        break;
    }
    case emrExtCreatePen: {
        const quint32 handle = in.u32();
        // Hands over the record from its start again, since readEmfExtPen() finds its own way past
        // the header and handle.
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
        // The pixel count comes from the bitmap's header alone, so the cost is settled before
        // anything is decoded. A brush whose bitmap is not afforded is still stored, grey and
        // without a pattern, so that its handle is filled.
        if (canvas_.affordImage(dibPixels(in.sub(offBmi, cbBmi)))) {
            brush.pattern = recordBitmap(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits));
        }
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
        // Palettes only take up their handle; selectObject() has no branch for them.
        objects_.put(in.u32(), Palette{});
        break;
    default:
        return false;
    }
    return true;
}

void EmfPlayer::selectObject(quint32 handle) {
    // The stock object lives in this local so that the pointer below has something to point to
    // until the end of the method. A stock number without an object gives a monostate, which
    // matches no branch and so selects nothing.
    const GdiObject stock = (handle & stockObjectBit) ? emfStockObject(handle) : GdiObject{};
    const GdiObject* object = (handle & stockObjectBit) ? &stock : objects_.get(handle);
    if (!object) {
        return;
    }
    DcState& s = canvas_.state();
    if (const auto* pen = std::get_if<Pen>(object)) {
        // The state gets its own copy, so deleting the handle later does not change what is
        // selected.
        s.pen = *pen;
    } else if (const auto* brush = std::get_if<Brush>(object)) {
        s.brush = *brush;
    } else if (const auto* font = std::get_if<Font>(object)) {
        s.font = *font;
    }
}

// Gives null for an empty handle or one that holds something other than a brush. The pointer leads
// into the object table or the static array, so use it before the table changes.
const Brush* EmfPlayer::brushAt(quint32 handle) const {
    // Built once, because callers need a pointer that outlasts the call. std::get throws if the
    // object is of another type, so emfStockObject() must keep returning brushes for 0 to 5.
    static const Brush stockBrushes[] = {
        std::get<Brush>(emfStockObject(0)), std::get<Brush>(emfStockObject(1)),
        std::get<Brush>(emfStockObject(2)), std::get<Brush>(emfStockObject(3)),
        std::get<Brush>(emfStockObject(4)), std::get<Brush>(emfStockObject(5))};
    if (handle & stockObjectBit) {
        const quint32 index = handle & ~stockObjectBit;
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
        // Relies on the 16-bit records being numbered above all the 32-bit ones in this case list.
        const bool small = type >= emrPolyBezier16;
        in.skip(boundsSize);
        const auto points = readPoints(in, in.u32(), small);
        if (!points) {
            break;
        }
        // Both families are numbered in the same order, so shifting by their first members maps
        // one to the other: emrPolyline16 is two above emrPolyBezier16 and becomes emrPolyline.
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
        // One kind byte for each point follows the points, so what remains is compared only after
        // they are read, and before the kinds are allocated.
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
        // Read before the call below, as the colour comes after the point in the record.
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
        // All four records share one layout: the box, then the points that set the start and end
        // of the arc.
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
std::optional<QRegion> EmfPlayer::readRegion(ByteReader& in, quint32 size) {
    // The header alone takes 32 bytes: 8 skipped, 4 of count and 20 skipped, the last 16 of them
    // the bounds.
    if (size < 32 || size > quint64(in.remaining())) {
        return std::nullopt;
    }
    ByteReader data = in.sub(in.position(), size);
    data.skip(8);
    const quint32 count = data.u32();
    data.skip(20);
    // A rectangle takes 16 bytes, so a size of 64 leaves room for (64 - 32) / 16 = 2 at most.
    // Checked before the count is used to reserve memory.
    if (count > quint64(data.remaining() / 16)) {
        return std::nullopt;
    }
    std::vector<QRectF> rects;
    rects.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        // Normalized, so that a box with its edges swapped does not count as empty.
        rects.push_back(readBox(data).normalized());
    }
    return canvas_.pictureRegion(rects, canvas_.deviceToPicture());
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
        // A size of 0 means that the record carries no region; selectClip() then gets nullopt
        // along with the mode.
        canvas_.selectClip(readRegion(in, size), mode);
        break;
    }
    case emrFillRgn:
    case emrPaintRgn:
    case emrInvertRgn: {
        in.skip(boundsSize);
        const quint32 size = in.u32();
        const Brush* brush = &canvas_.state().brush;
        if (type == emrFillRgn) {
            // The handle lies between the size and the region data, so it has to be read before
            // readRegion(), which starts at the current position.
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
        // Mapping a rectangle rather than a point leaves any translation out of the size.
        const QSizeF stroke =
            canvas_.deviceToPicture().mapRect(QRectF(QPointF(), readSize(in))).size();
        const auto region = readRegion(in, size);
        if (region && brush) {
            // Thin frames keep at least one pixel each way: 0.3 by 2 rounds to 0 by 2 and becomes
            // 1 by 2.
            canvas_.frameRegion(*region, *brush, stroke.toSize().expandedTo(QSize(1, 1)));
        }
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace pictures::metafile
