/*
 * Prices kinds of EMF records and builds files of them, so that a count can be chosen that nearly
 * uses up a file's work allowance. Each kind pairs a set-up, a repeatable record, a price worked
 * out from the constants in work, and a Qt painting for comparison. fileOfRecords writes the
 * set-up once, the record as often as asked and then a marker, while recordsAtTheLimit measures
 * two such files to learn the bytes per record. A change to a record therefore needs its price and
 * its painting changed with it.
 */
#include "pricedrecords.h"

#include "metafilechecks.h"
#include "samplemetafiles.h"

#include "pictures/metafile/workprices.h"

#include <QPainterPath>

namespace work = pictures::metafile::work;

namespace {

constexpr uint32_t emrSetRop2 = 20;
constexpr int r2XorPen = 7;
constexpr int32_t nullBrush = int32_t(0x80000005);
constexpr int side = 2000;
constexpr double area = double(side) * side;

// A fill of the whole picture, the pixels at a price relative to a plain fill.
double wholeFill(double pixelPrice) {
    // Only the 2000 x 2000 = 4,000,000 pixels scale with pixelPrice; the record itself, five
    // points and 2000 rows cost the same for plain, hatched and combined fills.
    return work::perRecord + 5 * work::perPoint + area / work::pixelsPerUnit * pixelPrice +
           side * work::perRow;
}

void noOutline(EmfWriter& emf) {
    // Unless a brush is selected afterwards, fills use the device context's default white one,
    // which is why the plain paintings fill with Qt::white.
    emf.add(emrSelectObject, {nullPen});
}

void hatched(EmfWriter& emf) {
    emf.add(emrSelectObject, {nullPen});
    // The set-ups use object indices 1 and 2, clear of index 9, which fileOfRecords takes for the
    // marker's brush.
    emf.add(emrCreateBrushIndirect, {2, 2, blue, 3});
    emf.add(emrSelectObject, {2});
}

void fillWhole(EmfWriter& emf) {
    emf.add(emrRectangle, {0, 0, side, side});
}

// A pen of the width, and no brush.
std::function<void(EmfWriter&)> penOf(int width, int rop2 = 13) {
    // Captures by value, because the returned function is called after penOf has ended.
    return [=](EmfWriter& emf) {
        emf.add(emrCreatePen, {2, 0, width, 0, green});
        emf.add(emrSelectObject, {2});
        emf.add(emrSelectObject, {nullBrush});
        emf.add(emrSetRop2, {rop2});
    };
}

void addLine(EmfWriter& emf, const QPolygon& points) {
    QByteArray tail;
    for (QPoint p : points) {
        appendU16(tail, uint16_t(p.x()));
        appendU16(tail, uint16_t(p.y()));
    }
    // The four zeros are the record's bounds, left empty; the point count follows, and then the
    // points as pairs of 16-bit values.
    emf.addWithTail(emrPolyline16, {0, 0, 0, 0, int32_t(points.size())}, tail);
}

// Across the picture and back, each segment 1800 pixels long, ending where
// it did not start.
QPolygon acrossAndBack(int points) {
    QPolygon line;
    for (int i = 0; i < points; ++i) {
        // Even points lie at x = 100 and odd ones at 1900, so four points give three segments and
        // end at 1900. The count has to be even for the line to end away from its start.
        line << QPoint(i % 2 ? 1900 : 100, 1000);
    }
    return line;
}

constexpr int thinPoints = 100;
// 99 segments of 1800 pixels, 178,200 in all.
constexpr double thinLength = (thinPoints - 1) * 1800.0;
constexpr int widePen = 400;
// A wide line across, back and across again: its segments, and the two
// corners where it turns straight back and its two ends, each as much as a
// square of the width.
constexpr double wideLinePixels = 3 * 1800.0 * widePen + 4.0 * widePen * widePen;
// A polygon whose edges all cross every row of the picture.
constexpr int crossingEdges = 60;

// Sixty points run from x = 100 to 1870, which gives the width of 59 * 30 = 1770 in the polygon's
// price. With an even count the closing edge also runs from bottom to top, so there are as many
// crossing edges as points.
QPolygon upAndDown(int points) {
    QPolygon polygon;
    for (int i = 0; i < points; ++i) {
        polygon << QPoint(100 + i * 30, i % 2 ? side : 0);
    }
    return polygon;
}

// A bitmap of 2 x 2 stretched over a square of the picture.
void blit(EmfWriter& emf, uint32_t rop, int size) {
    emf.addStretchBlt(QRect(0, 0, size, size), rop, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
}

double blitPrice(int size, double pixelPrice) {
    // No points are charged here, unlike in wholeFill, and imagePrice multiplies pixelPrice, so a
    // combined blit pays both factors on its pixels.
    return work::perRecord +
           double(size) * size / work::pixelsPerUnit * work::imagePrice * pixelPrice +
           size * work::perRow;
}

constexpr int letterHeight = 100;
constexpr int letters = 100;

// The records' drawing given to Qt's painter: `count` times the same.
using Painting = std::function<void(QPainter&, int)>;

Painting repeat(std::function<void(QPainter&)> once,
                QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
    return [=](QPainter& p, int count) {
        p.setCompositionMode(mode);
        for (int i = 0; i < count; ++i) {
            once(p);
        }
        // The mode goes back because dearestMetafiles paints the marker with the same painter
        // straight afterwards, and in XOR it would not come out red.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
}

constexpr auto xorMode = QPainter::RasterOp_SourceXorDestination;

void fillWith(QPainter& p, const QBrush& brush) {
    p.fillRect(QRect(0, 0, side, side), brush);
}

void lineWith(QPainter& p, int width, int points) {
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform; the thin-line kinds pass
    // it where the file has a pen of width 1.
    p.setPen(QPen(Qt::green, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(acrossAndBack(points));
}

QImage twoByTwo() {
    QImage image(2, 2, QImage::Format_RGB32);
    // The same four colours as in the bitmap that blit writes.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}

} // namespace

std::vector<PricedRecord> pricedRecords() {
    // The set-up runs once per file and the record many times, so a record only draws: it creates
    // no objects and leaves the selected ones alone.
    return {
        {"PlainFills", noOutline, fillWhole, wholeFill(1),
         repeat([](QPainter& p) { fillWith(p, Qt::white); })},
        {"HatchedFills", hatched, fillWhole, wholeFill(work::patternPrice),
         repeat([](QPainter& p) { fillWith(p, QBrush(Qt::blue, Qt::BDiagPattern)); })},
        {"FillsInXor",
         [](EmfWriter& emf) {
             noOutline(emf);
             emf.add(emrSetRop2, {r2XorPen});
         },
         fillWhole, wholeFill(work::combinedPrice),
         repeat([](QPainter& p) { fillWith(p, Qt::white); }, xorMode)},
        {"HatchedFillsInXor",
         [](EmfWriter& emf) {
             hatched(emf);
             emf.add(emrSetRop2, {r2XorPen});
         },
         fillWhole, wholeFill(work::patternPrice * work::combinedPrice),
         repeat([](QPainter& p) { fillWith(p, QBrush(Qt::blue, Qt::BDiagPattern)); }, xorMode)},
        {"WidePenLines", penOf(widePen), [](EmfWriter& emf) { addLine(emf, acrossAndBack(4)); },
         work::perRecord + 4 * work::perPoint + wideLinePixels / work::pixelsPerUnit +
             3 * work::perWideSegment,
         repeat([](QPainter& p) { lineWith(p, widePen, 4); })},
        {"WidePenLinesInXor", penOf(widePen, r2XorPen),
         [](EmfWriter& emf) { addLine(emf, acrossAndBack(4)); },
         work::perRecord + 4 * work::perPoint +
             wideLinePixels / work::pixelsPerUnit * work::combinedPrice + 3 * work::perWideSegment,
         repeat([](QPainter& p) { lineWith(p, widePen, 4); }, xorMode)},
        {"ThinLines", penOf(1), [](EmfWriter& emf) { addLine(emf, acrossAndBack(thinPoints)); },
         work::perRecord + thinPoints * work::perPoint + thinLength / work::thinLinePixelsPerUnit,
         repeat([](QPainter& p) { lineWith(p, 0, thinPoints); })},
        {"ThinLinesInXor", penOf(1, r2XorPen),
         [](EmfWriter& emf) { addLine(emf, acrossAndBack(thinPoints)); },
         work::perRecord + thinPoints * work::perPoint +
             thinLength / work::thinLinePixelsPerUnit * work::combinedPrice,
         repeat([](QPainter& p) { lineWith(p, 0, thinPoints); }, xorMode)},
        {"PolygonsOfCrossingEdges",
         [](EmfWriter& emf) {
             noOutline(emf);
             emf.add(emrCreateBrushIndirect, {2, 0, blue, 0});
             emf.add(emrSelectObject, {2});
         },
         [](EmfWriter& emf) {
             const QPolygon p = upAndDown(crossingEdges);
             QByteArray tail;
             for (QPoint q : p) {
                 // This record takes 32-bit coordinates, unlike the one addLine writes.
                 appendU32(tail, uint32_t(q.x()));
                 appendU32(tail, uint32_t(q.y()));
             }
             emf.addWithTail(emrPolygon, {0, 0, 0, 0, int32_t(p.size())}, tail);
         },
         // Rows 0 to 2000, the bounds of the polygon, and its edges crossing each.
         work::perRecord + crossingEdges * work::perPoint +
             (crossingEdges - 1) * 30.0 * side / work::pixelsPerUnit + side * work::perRow +
             (side + 1.0) * crossingEdges * crossingEdges / work::edgePairsPerUnit,
         repeat([](QPainter& p) {
             // Matches the null pen in the set-up, so that both sides time the fill alone.
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::blue);
             p.drawPolygon(upAndDown(crossingEdges));
         })},
        {"StretchedBlits", [](EmfWriter&) {}, [](EmfWriter& emf) { blit(emf, 0x00CC0020, side); },
         blitPrice(side, 1),
         repeat([](QPainter& p) { p.drawImage(QRect(0, 0, side, side), twoByTwo()); })},
        {"BlitsCombinedPixelByPixel", [](EmfWriter&) {},
         [](EmfWriter& emf) { blit(emf, 0x00B8074A, 1000); }, blitPrice(1000, work::combinedPrice),
         // Qt has no operation of the source, the brush and the picture at once.
         repeat([](QPainter& p) { p.drawImage(QRect(0, 0, 1000, 1000), twoByTwo()); }, xorMode)},
        {"PatternBlitsInXor",
         [](EmfWriter& emf) {
             // Without a bitmap the colour comes from the selected brush, and the price has no
             // imagePrice in it.
             emf.add(emrCreateBrushIndirect, {2, 0, blue, 0});
             emf.add(emrSelectObject, {2});
         },
         [](EmfWriter& emf) { emf.addBitBltWithoutBitmap(QRect(0, 0, side, side), 0x005A0049); },
         work::perRecord + area / work::pixelsPerUnit * work::combinedPrice + side * work::perRow,
         repeat([](QPainter& p) { fillWith(p, Qt::blue); }, xorMode)},
        {"Letters",
         [](EmfWriter& emf) {
             // A negative height asks for the height of the characters and not of the whole line
             // cell, which is closest to what setPixelSize sets on the Qt side.
             emf.addFont(1, -letterHeight, 400, QStringLiteral("Liberation Sans"));
             emf.add(emrSelectObject, {1});
             emf.add(emrSetBkMode, {1});
         },
         [](EmfWriter& emf) { emf.addText(10, 10, QString(letters, QLatin1Char('W'))); },
         work::perRecord + letters * (1 + letterHeight * letterHeight / work::glyphPixelsPerUnit),
         repeat([](QPainter& p) {
             QFont font(QStringLiteral("Liberation Sans"));
             font.setPixelSize(letterHeight);
             p.setFont(font);
             p.setPen(Qt::black);
             // drawText takes the baseline, while a text record by default gives the top of the
             // text, hence the added letterHeight.
             p.drawText(QPoint(10, 10 + letterHeight), QString(letters, QLatin1Char('W')));
         })},
        {"BitmapsToDecode", [](EmfWriter&) {},
         [](EmfWriter& emf) {
             // The header claims 2048 x 2048 = 4,194,304 pixels but only four bytes of bits
             // follow. The price counts the claimed pixels, not the 10 x 10 target.
             emf.addStretchDib(QRect(0, 0, 10, 10), QRect(0, 0, claimedSide, claimedSide),
                               dibInfo24(claimedSide, claimedSide), QByteArray(4, '\0'));
         },
         work::perRecord + double(claimedSide) * claimedSide / work::decodedPixelsPerUnit,
         // Qt is not asked to decode what cannot be.
         repeat([](QPainter&) {})},
    };
}

QByteArray fileOfRecords(const PricedRecord& kind, int count, int padding) {
    EmfWriter emf(QRect(0, 0, side * 10, side * 10), QRect(0, 0, side, side));
    // With no padding the comment record is left out altogether, so its header adds no bytes
    // either.
    if (padding > 0) {
        constexpr uint32_t emrGdiComment = 70;
        emf.addWithTail(emrGdiComment, {padding}, QByteArray(padding, 'x'));
    }
    kind.setUp(emf);
    for (int i = 0; i < count; ++i) {
        kind.record(emf);
    }
    // Some set-ups leave XOR, a pen or a hatched brush selected, so the mode, the pen and the
    // brush are all set anew before the marker.
    emf.add(emrSetRop2, {13});
    emf.add(emrSelectObject, {nullPen});
    emf.add(emrCreateBrushIndirect, {9, 0, red, 0});
    emf.add(emrSelectObject, {9});
    const QRect& m = sampleMarker;
    // QRect's right and bottom are the last pixels inside, while the record's edges lie one past
    // them.
    emf.add(emrRectangle, {m.left(), m.top(), m.right() + 1, m.bottom() + 1});
    return emf.bytes();
}

double recordsAtTheLimit(const PricedRecord& kind, int padding) {
    // The size with no records still includes the comment, the set-up and the marker.
    const qint64 bare = fileOfRecords(kind, 0, padding).size();
    const qint64 perRecord = fileOfRecords(kind, 1, padding).size() - bare;
    // Solves count * price = allowance of the bare file + count * the allowance its bytes add.
    // With an allowance of 1000, a price of 12 and 2 earned back per record, that is 1000 / (12 -
    // 2) = 100. The price has to exceed what the record's bytes earn, or there is no such limit.
    // The cost of the set-up and the marker is not taken off, so callers should stay somewhat
    // below the result.
    return double(work::allowanceFor(bare)) / (kind.price - work::allowancePerByte * perRecord);
}
