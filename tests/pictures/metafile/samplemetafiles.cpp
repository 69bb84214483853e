/*
 * Generates metafiles that are costly to draw, each paired with a function that paints the same
 * picture through Qt directly. The lists cover hand-made extremes, files filled up to the work
 * allowance with one kind of priced record, and crowded but ordinary drawings. A sample writes its
 * records into a writer, ends with the red marker, and hands over its name, format, bytes and
 * painting. The marker comes last on both sides, so it shows that drawing got to the end; a sample
 * must therefore undo any clip or transform before adding it.
 */
#include "samplemetafiles.h"

#include "emfwriter.h"
#include "pricedrecords.h"
#include "wmfwriter.h"

#include <QPainterPath>

#include <cmath>
#include <limits>

namespace {

// Records as the samples write them.
constexpr uint32_t emrPolyBezier16 = 85;
constexpr uint32_t emrPolygon16 = 86;
constexpr uint32_t emrPolyline16 = 87;
constexpr uint32_t emrPolyBezierTo16 = 88;
constexpr uint32_t emrMoveToEx = 27;
constexpr uint32_t emrBeginPath = 59;
constexpr uint32_t emrEndPath = 60;
constexpr uint32_t emrStrokeAndFillPath = 63;
constexpr uint32_t emrSetMapMode = 17;
constexpr uint32_t emrSetViewportExtEx = 11;
constexpr uint32_t emrSetWorldTransform = 35;
constexpr uint32_t emrModifyWorldTransform = 36;
constexpr uint32_t emrSelectObject = 37;
constexpr uint32_t emrCreatePen = 38;
constexpr uint32_t emrCreateBrushIndirect = 39;
constexpr uint32_t emrDeleteObject = 40;
constexpr uint32_t emrEllipse = 42;
constexpr uint32_t emrRectangle = 43;
constexpr uint32_t emrSetRop2 = 20;
constexpr uint32_t emrExtSelectClipRgn = 75;
constexpr uint32_t emrExtCreatePen = 95;
// The high bit marks a stock object, which can be selected without being created and takes up no
// index.
constexpr int32_t nullPen = int32_t(0x80000008);
constexpr int32_t whiteBrush = int32_t(0x80000000);
constexpr uint16_t metaSelectObject = 0x012D;
constexpr uint16_t metaCreatePenIndirect = 0x02FA;
constexpr uint16_t metaCreateBrushIndirect = 0x02FC;
constexpr uint16_t metaDeleteObject = 0x01F0;
constexpr uint16_t metaPolygon = 0x0324;
constexpr uint16_t metaPolyline = 0x0325;
constexpr uint16_t metaRectangle = 0x041B;

// Equal to side in pricedrecords.cpp, so the files that dearestMetafiles takes from there have the
// same extent as the others.
constexpr int pictureSide = 2000;
constexpr QRgb markerRed = qRgb(255, 0, 0);

EmfWriter pictureEmf() {
    return EmfWriter(QRect(0, 0, pictureSide * 10, pictureSide * 10),
                     QRect(0, 0, pictureSide, pictureSide));
}

void addPoints16(EmfWriter& emf, uint32_t type, const QPolygon& points) {
    QByteArray tail;
    for (const QPoint& p : points) {
        // Coordinates are cut to 16 bits. The generators below stay between 200 and 1800, well
        // within range.
        appendU16(tail, uint16_t(p.x()));
        appendU16(tail, uint16_t(p.y()));
    }
    emf.addWithTail(type, {0, 0, 0, 0, int32_t(points.size())}, tail);
}

void addWmfPoints(WmfWriter& wmf, uint16_t function, const QPolygon& points) {
    QByteArray tail;
    // WMF keeps the count in 16 bits at the head of the points, so a polygon cannot simply be made
    // longer without limit; the samples use 16,000 points.
    appendU16(tail, uint16_t(points.size()));
    for (const QPoint& p : points) {
        appendU16(tail, uint16_t(p.x()));
        appendU16(tail, uint16_t(p.y()));
    }
    wmf.addWithTail(function, {}, tail);
}

// The red square at the end of every sample, with a null pen.
void addMarker(EmfWriter& emf) {
    // Mode, pen and brush are set here whatever the sample left behind, but clip, mapping and
    // world transform are not. Index 9 is above those the samples use, 1 to 3.
    emf.add(emrSetRop2, {13});
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {9, 0, 0x0000FF, 0});
    emf.add(emrSelectObject, {9});
    const QRect& m = sampleMarker;
    emf.add(emrRectangle, {m.left(), m.top(), m.right() + 1, m.bottom() + 1});
}

// Once the sample has deleted its own objects, which frees their indices.
void addMarker(WmfWriter& wmf) {
    // WMF creation records name no index: an object takes the lowest free one. With the table
    // empty the pen becomes 0 and the brush 1, as the two selections expect.
    wmf.add(metaCreatePenIndirect, {5, 0, 0, 0, 0}); // PS_NULL
    wmf.add(metaSelectObject, {0});
    // The colour is split into two words, red and green in the first and blue in the second, so
    // 0x00FF followed by 0 is pure red.
    wmf.add(metaCreateBrushIndirect, {0, 0x00FF, 0, 0});
    wmf.add(metaSelectObject, {1});
    const QRect& m = sampleMarker;
    // WMF stores the parameters in reverse, bottom first and left last.
    wmf.add(metaRectangle, {m.bottom() + 1, m.right() + 1, m.top(), m.left()});
}

void paintMarker(QPainter& p) {
    // fillRect with a colour ignores the pen and the brush, but it obeys the clip, the transform
    // and the composition mode, so the samples reset these first.
    p.fillRect(sampleMarker, QColor(markerRed));
}

// Points going back and forth across the picture: sideways, each segment
// crossing it from left to right; upright, from top to bottom.
QPolygon zigzag(int count, bool upright) {
    QPolygon points;
    for (int i = 0; i < count; ++i) {
        const int across = 200 + (i % 2) * 1600;
        // Neighbouring points lie 7 apart along the other axis: sideways the line goes (200, 200),
        // (1800, 207), (200, 214). The values wrap at 1600, and after 1600 points the same path is
        // drawn over again.
        const int along = 200 + (i * 7) % 1600;
        points << (upright ? QPoint(along, across) : QPoint(across, along));
    }
    return points;
}

// 3n + 1 points of n cubic curves wandering over the picture.
QPolygon curves(int count) {
    // The start point comes first, then two control points and an end point for each curve. One
    // curve gives (200, 200), (200, 1800), (1800, 200), (200, 200).
    QPolygon points{QPoint(200, 200)};
    for (int i = 0; i < count; ++i) {
        points << QPoint(200 + (i % 7) * 250, 1800) << QPoint(1800, 200 + (i % 5) * 300)
               << QPoint(200 + (i * 37) % 1600, 200 + (i * 53) % 1600);
    }
    return points;
}

QPainterPath curvePath(const QPolygon& points) {
    QPainterPath path(points.front());
    // Takes the points in threes after the first, and leaves out an incomplete last group. There
    // must be at least one point, since front() is read before the loop.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3) {
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    return path;
}

// Green with round caps, like the recorded pens, so that Qt strokes a comparable outline.
QPen qtPen(int width, Qt::PenJoinStyle join = Qt::RoundJoin) {
    QPen pen(QColor(0, 255, 0));
    pen.setWidth(width);
    pen.setJoinStyle(join);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Both variants draw the same line with the same pen, written either as a plain or as an extended
// pen record, so a difference between them comes from how the pen is read.
SampleMetafile widePolyline(const std::string& name, bool extendedPen) {
    EmfWriter emf = pictureEmf();
    if (extendedPen) {
        // PS_GEOMETRIC | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 400 wide, solid green
        QByteArray tail;
        // The leading zeros say that the pen's brush has no bitmap; the final one says that no
        // custom dash lengths follow.
        for (uint32_t v : {0u, 0u, 0u, 0u, 0x10000u, 400u, 0u, 0x00FF00u, 0u, 0u}) {
            appendU32(tail, v);
        }
        emf.addWithTail(emrExtCreatePen, {2}, tail);
    } else {
        emf.add(emrCreatePen, {2, 0, 400, 0, 0x00FF00});
    }
    emf.add(emrSelectObject, {2});
    // Each of the 14,999 segments is at least 1600 long and 400 wide, about 9.6 billion pixels
    // together or 2400 times the picture, from only 60,000 bytes of points.
    const QPolygon points = zigzag(15000, false);
    addPoints16(emf, emrPolyline16, points);
    addMarker(emf);
    return {name, "emf", emf.bytes(), [points](QPainter& p) {
                p.setPen(qtPen(400));
                p.drawPolyline(points);
                paintMarker(p);
            }};
}

SampleMetafile wideBeziers() {
    EmfWriter emf = pictureEmf();
    emf.add(emrCreatePen, {2, 0, 400, 0, 0x00FF00});
    emf.add(emrSelectObject, {2});
    // 5000 curves take 15,001 points, again about 60,000 bytes, but each curve has to be flattened
    // before its wide outline can be worked out.
    const QPolygon points = curves(5000);
    addPoints16(emf, emrPolyBezier16, points);
    addMarker(emf);
    return {"PolyBezier16 of 5000 curves, pen 400 wide", "emf", emf.bytes(), [points](QPainter& p) {
                p.strokePath(curvePath(points), qtPen(400));
                paintMarker(p);
            }};
}

SampleMetafile strokedAndFilledPath() {
    EmfWriter emf = pictureEmf();
    emf.add(emrCreatePen, {2, 0, 400, 0, 0x00FF00});
    emf.add(emrSelectObject, {2});
    emf.add(emrCreateBrushIndirect, {3, 0, 0xFF0000, 0});
    emf.add(emrSelectObject, {3});
    const QPolygon points = curves(4000);
    emf.add(emrBeginPath, {});
    // The curve record below continues from the current position, so the first point is set by a
    // move and left out there. The remaining 12,000 points are then exactly three for each of the
    // 4000 curves.
    emf.add(emrMoveToEx, {points.front().x(), points.front().y()});
    addPoints16(emf, emrPolyBezierTo16, points.mid(1));
    emf.add(emrEndPath, {});
    emf.add(emrStrokeAndFillPath, {0, 0, pictureSide, pictureSide});
    addMarker(emf);
    return {"path of 4000 curves, StrokeAndFillPath, pen 400 wide", "emf", emf.bytes(),
            [points](QPainter& p) {
                const QPainterPath path = curvePath(points);
                // The fill goes first so that the stroke lies over it, the order in which a
                // stroke-and-fill record shows them.
                p.fillPath(path, QColor(0, 0, 255));
                p.strokePath(path, qtPen(400));
                paintMarker(p);
            }};
}

SampleMetafile overflowingTransform() {
    EmfWriter emf = pictureEmf();
    emf.add(emrCreatePen, {2, 0, 4, 0, 0x00FF00});
    emf.add(emrSelectObject, {2});
    // A viewport two billion times its window, and a world transform that
    // each record multiplies by 3e38 until its product with them overflows.
    emf.add(emrSetMapMode, {8});
    // The extents only count because the map mode set just before lets the viewport scale freely.
    emf.add(emrSetViewportExtEx, {2'000'000'000, 2'000'000'000});
    // 3e38 still fits a float, whose largest value is about 3.4e38. Multiplied in double, its
    // eighth power is about 6.6e307 and the ninth overflows, so only the first few of the 1000
    // ellipses have a finite transform.
    const int32_t huge = floatBits(3e38f);
    const int32_t zero = floatBits(0);
    emf.add(emrSetWorldTransform, {huge, zero, zero, huge, zero, zero});
    for (int i = 0; i < 1000; ++i) {
        emf.add(emrModifyWorldTransform, {huge, zero, zero, huge, zero, zero, 2});
        emf.add(emrEllipse, {100, 100, 1900, 1900});
    }
    // An infinite matrix cannot be multiplied back to a finite one, so it is replaced. The map
    // mode is then reset too, or the marker would be scaled by the huge viewport.
    emf.add(emrModifyWorldTransform, {zero, zero, zero, zero, zero, zero, 1}); // identity
    emf.add(emrSetMapMode, {1});
    addMarker(emf);
    return {"world transform overflowing to infinity, 1000 ellipses", "emf", emf.bytes(),
            [](QPainter& p) {
                const double nan = std::numeric_limits<double>::quiet_NaN();
                p.save();
                // Once entries are infinite, multiplying them by the zero ones gives NaN, so the
                // painting starts from a NaN matrix directly.
                p.setTransform(QTransform(nan, 0, 0, nan, 0, 0));
                p.setPen(qtPen(4));
                for (int i = 0; i < 1000; ++i) {
                    p.drawEllipse(QRect(100, 100, 1800, 1800));
                }
                // Takes the NaN matrix away again, without which the marker could not be placed.
                p.restore();
                paintMarker(p);
            }};
}

SampleMetafile widestPen() {
    EmfWriter emf = pictureEmf();
    // The pen reaches 15,000 to each side of the line, so every segment covers the whole 2000 x
    // 2000 picture, though the points take only 80 bytes.
    emf.add(emrCreatePen, {2, 0, 30000, 0, 0x00FF00});
    emf.add(emrSelectObject, {2});
    const QPolygon points = zigzag(20, false);
    addPoints16(emf, emrPolyline16, points);
    addMarker(emf);
    return {"pen 30000 wide, 20 points", "emf", emf.bytes(), [points](QPainter& p) {
                p.setPen(qtPen(30000));
                p.drawPolyline(points);
                paintMarker(p);
            }};
}

SampleMetafile manyEdgedPolygon() {
    EmfWriter emf = pictureEmf();
    emf.add(emrCreateBrushIndirect, {3, 0, 0xFF0000, 0});
    emf.add(emrSelectObject, {3});
    // Upright, each edge spans the rows from 200 to 1800, and so does the closing one because the
    // count is even. A row in between is therefore crossed by all 15,000 edges, which have to be
    // sorted to fill it.
    const QPolygon points = zigzag(15000, true);
    addPoints16(emf, emrPolygon16, points);
    addMarker(emf);
    return {"polygon of 15000 points across the picture", "emf", emf.bytes(),
            [points](QPainter& p) {
                // The file selects no pen, so the default black one draws the outline; Qt's width
                // 0 gives the same thin line.
                p.setPen(QPen(Qt::black, 0));
                p.setBrush(QColor(0, 0, 255));
                p.drawPolygon(points);
                paintMarker(p);
            }};
}

SampleMetafile clipOfAMillionRectangles() {
    // Every other row, XORed with every other column.
    auto region = [](bool rows) {
        std::vector<QRect> rects;
        for (int i = 0; i < 1000; ++i) {
            rects.push_back(rows ? QRect(0, 2 * i, pictureSide, 1)
                                 : QRect(2 * i, 0, 1, pictureSide));
        }
        QByteArray data;
        // After the header's own size and type come the number of rectangles, their size at 16
        // bytes each, and the bounds of the region.
        for (uint32_t v : {32u, 1u, uint32_t(rects.size()), uint32_t(rects.size() * 16), 0u, 0u,
                           uint32_t(pictureSide), uint32_t(pictureSide)}) {
            appendU32(data, v);
        }
        for (const QRect& r : rects) {
            for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1}) {
                appendU32(data, uint32_t(v));
            }
        }
        return data;
    };
    EmfWriter emf = pictureEmf();
    const QByteArray rows = region(true);
    const QByteArray columns = region(false);
    // The order matters: the rows replace the clip, then the columns are XORed into it. A pixel
    // stays when just one of its coordinates is even, so (1, 0) is inside while (0, 0) and (1, 1)
    // are not. No two kept pixels share a side, so neither rows nor columns can be merged.
    emf.addWithTail(emrExtSelectClipRgn, {int32_t(rows.size()), 5}, rows);       // RGN_COPY
    emf.addWithTail(emrExtSelectClipRgn, {int32_t(columns.size()), 3}, columns); // RGN_XOR
    emf.add(emrSelectObject, {nullPen});
    // The rectangle is small, so the work lies in building the region and not in filling.
    emf.add(emrRectangle, {0, 0, 100, 100});
    // Without this the marker would come out as a checkerboard.
    emf.addWithTail(emrExtSelectClipRgn, {0, 5}, {}); // no clip
    addMarker(emf);
    return {"clip region of a million rectangles", "emf", emf.bytes(), [](QPainter& p) {
                QRegion rows, columns;
                for (int i = 0; i < 1000; ++i) {
                    rows += QRect(0, 2 * i, pictureSide, 1);
                    columns += QRect(2 * i, 0, 1, pictureSide);
                }
                p.setClipRegion(rows.xored(columns));
                p.fillRect(QRect(0, 0, 100, 100), Qt::white);
                // Does for Qt what the empty clip record does in the file.
                p.setClipping(false);
                paintMarker(p);
            }};
}

SampleMetafile wmfPolygon() {
    WmfWriter wmf(QRect(0, 0, pictureSide, pictureSide), 96);
    // The second colour word holds blue, so 0x0000 followed by 0x00FF is pure blue.
    wmf.add(metaCreateBrushIndirect, {0, 0x0000, 0x00FF, 0}); // blue
    wmf.add(metaSelectObject, {0});
    const QPolygon points = zigzag(16000, true);
    addWmfPoints(wmf, metaPolygon, points);
    // Frees index 0, which addMarker counts on for its pen.
    wmf.add(metaDeleteObject, {0});
    addMarker(wmf);
    return {"WMF polygon of 16000 points", "wmf", wmf.bytes(), [points](QPainter& p) {
                p.setPen(QPen(Qt::black, 0));
                p.setBrush(QColor(0, 0, 255));
                p.drawPolygon(points);
                paintMarker(p);
            }};
}

SampleMetafile wmfWidePen() {
    WmfWriter wmf(QRect(0, 0, pictureSide, pictureSide), 96);
    // In the first colour word red is the low byte and green the high one, which makes 0xFF00
    // green.
    wmf.add(metaCreatePenIndirect, {0, 300, 0, 0xFF00, 0}); // green, 300 wide
    wmf.add(metaSelectObject, {0});
    const QPolygon points = zigzag(16000, false);
    addWmfPoints(wmf, metaPolyline, points);
    wmf.add(metaDeleteObject, {0});
    addMarker(wmf);
    return {"WMF polyline of 16000 points, pen 300 wide", "wmf", wmf.bytes(),
            [points](QPainter& p) {
                p.setPen(qtPen(300));
                p.drawPolyline(points);
                paintMarker(p);
            }};
}

} // namespace

std::vector<SampleMetafile> hostileMetafiles() {
    // The second sample's name refers to the one before it, so these two have to stay next to each
    // other.
    return {widePolyline("Polyline16 of 15000 points, pen 400 wide", false),
            widePolyline("the same, ExtCreatePen with round joins", true),
            wideBeziers(),
            strokedAndFilledPath(),
            overflowingTransform(),
            widestPen(),
            manyEdgedPolygon(),
            clipOfAMillionRectangles(),
            wmfPolygon(),
            wmfWidePen()};
}

std::vector<SampleMetafile> dearestMetafiles() {
    std::vector<SampleMetafile> samples;
    constexpr int under64KB = 64 * 1024;
    for (const PricedRecord& kind : pricedRecords()) {
        // The records take room from the comment, and add to the allowance
        // what they take.
        const qint64 perRecord = fileOfRecords(kind, 1).size() - fileOfRecords(kind, 0).size();
        // Starts with all the room given to the comment. The 16 bytes kept back cover the comment
        // record's own header and its rounding up to a multiple of four.
        int padding = under64KB - int(fileOfRecords(kind, 0).size()) - 16;
        int count = 0;
        // Count and padding depend on each other: a longer comment raises the allowance and so the
        // count, while more records leave less room for the comment. A few rounds bring the two
        // close to agreement.
        for (int round = 0; round < 4; ++round) {
            // The 3 percent held back leaves room for the set-up and the marker, whose work
            // recordsAtTheLimit does not subtract.
            count = int(0.97 * recordsAtTheLimit(kind, padding));
            // When the records alone fill the file, the comment shrinks to nothing and not below
            // it.
            padding = std::max(0, under64KB - int(fileOfRecords(kind, 0).size()) - 16 -
                                      int(perRecord) * count);
        }
        // For cheap records the size runs out before the allowance does, so records are dropped
        // until the file fits into 65,536 bytes.
        while (count > 0 && fileOfRecords(kind, count, padding).size() > under64KB) {
            --count;
        }
        // The painting keeps its own copy of the kind, since the vector being looped over is gone
        // by the time it is called.
        samples.push_back({"dearest file of " + std::string(kind.name) + ", " +
                               std::to_string(count) + " records",
                           "emf", fileOfRecords(kind, count, padding), [kind, count](QPainter& p) {
                               kind.paint(p, count);
                               paintMarker(p);
                           }});
    }
    return samples;
}

std::vector<SampleMetafile> denseMetafiles() {
    std::vector<SampleMetafile> samples;
    for (int count : {10'000, 20'000, 40'000}) {
        samples.push_back(denseRectangles(count));
        samples.push_back(denseMarkers(count));
    }
    return samples;
}

QRect denseItem(int i) {
    constexpr int perRow = 220;
    constexpr int pitch = 9;
    // Squares of 7 pixels with gaps of 2, so neighbours never touch: item 221 is at column 1 of
    // row 1, that is (9, 9). A row takes 220 * 9 = 1980 pixels, and 222 rows fit into the picture,
    // enough for 48,840 items; the largest sample has 40,000.
    return QRect((i % perRow) * pitch, (i / perRow) * pitch, 7, 7);
}

SampleMetafile denseRectangles(int count) {
    EmfWriter emf = pictureEmf();
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {1, 0, 0x0000FF, 0});
    emf.add(emrSelectObject, {1});
    // One brush serves all the rectangles, so the cost per item is a single small record and its
    // fill.
    for (int i = 0; i < count; ++i) {
        const QRect r = denseItem(i);
        emf.add(emrRectangle, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    }
    addMarker(emf);
    return {std::to_string(count) + " rectangles", "emf", emf.bytes(), [count](QPainter& p) {
                for (int i = 0; i < count; ++i) {
                    p.fillRect(denseItem(i), QColor(markerRed));
                }
                paintMarker(p);
            }};
}

QRgb denseMarkerColour(int i) {
    // Red changes with each item and green after every 200, so the first 200 * 200 = 40,000
    // colours all differ, just enough for the largest sample. Item 201 is (41, 41, 200).
    return qRgb(40 + i % 200, 40 + (i / 200) % 200, 200);
}

SampleMetafile denseMarkers(int count) {
    EmfWriter emf = pictureEmf();
    for (int i = 0; i < count; ++i) {
        const QRgb c = denseMarkerColour(i);
        // The file's colour has red in its lowest byte and blue in its third, the reverse of QRgb,
        // so the channels are put together one by one.
        emf.add(emrCreateBrushIndirect,
                {1, 0, int32_t(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16), 0});
        emf.add(emrSelectObject, {1});
        const QRect r = denseItem(i);
        emf.add(emrEllipse, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        // The stock brush is selected first so that the marker's own brush is no longer in use
        // when it is deleted. Index 1 is then free for the next marker, and the object table stays
        // small however many there are.
        emf.add(emrSelectObject, {whiteBrush});
        emf.add(emrDeleteObject, {1});
    }
    addMarker(emf);
    return {std::to_string(count) + " chart markers", "emf", emf.bytes(), [count](QPainter& p) {
                // Set once, as the file also keeps its default black pen throughout; only the
                // brush changes per marker.
                p.setPen(QPen(Qt::black, 0));
                for (int i = 0; i < count; ++i) {
                    p.setBrush(QColor(denseMarkerColour(i)));
                    p.drawEllipse(denseItem(i));
                }
                paintMarker(p);
            }};
}
