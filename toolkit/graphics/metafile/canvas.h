#pragma once

#include "devicecontext.h"
#include "rasteroperation.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <optional>
#include <vector>

namespace graphics::metafile {

// GDI drawing on a picture, shared by both players: the device context, the
// drawing operations in logical units, paths and clipping. Work is counted, in
// units of about a microsecond of drawing, so that a file that asks for too
// much stops drawing instead of running on.
class Canvas {
public:
    // toPicture: from device pixels of the reference device to picture pixels.
    Canvas(QImage& target, const QTransform& toPicture, QSizeF pixelsPerMm);

    DeviceContext& dc() { return dc_; }
    DcState& state() { return dc_.state(); }
    const DcState& state() const { return dc_.state(); }
    bool exhausted() const { return work_ > workLimit; }
    void spend(qint64 work) { work_ += work; }
    // Spends what decoding and drawing a bitmap of so many pixels costs, before
    // it is decoded; false when the work is then exhausted and the bitmap is
    // better left undecoded.
    bool affordImage(qint64 pixels);

    // From logical units to picture pixels, and from reference device pixels.
    QTransform transform() const;
    const QTransform& deviceToPicture() const { return toPicture_; }

    void moveTo(QPointF to);
    void lineTo(QPointF to);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polyPolyline(const std::vector<QPolygonF>& lines);
    void polygon(const QPolygonF& points);
    void polyPolygon(const std::vector<QPolygonF>& polygons);
    void polyBezier(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    // PolyDraw: each point with its PT_ type.
    void polyDraw(const QPolygonF& points, const std::vector<quint8>& types);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF at, const QColor& color);

    // Blits, by their ternary raster operation: patBlt combines the brush with
    // what is there, bitmap the source and the brush too. One that needs a
    // source for which there is none, or a bitmap that could not be read, paints nothing.
    void patBlt(const QRectF& box, quint32 rop);
    void bitmap(const QRectF& box, const QImage& image, const QRectF& source, quint32 rop);
    void fillRegion(const QRegion& picturePixels, const Brush& brush);
    void invertRegion(const QRegion& picturePixels);
    // The inner edge of the region, thickness wide and high, in the brush.
    void frameRegion(const QRegion& picturePixels, const Brush& brush, QSize thickness);
    // A shape in one colour, or shaded from one to the other across (or, when
    // vertical, down) its bounds when the second colour is valid.
    void shade(const QPolygonF& shape, const QColor& from, const QColor& to, bool vertical);

    void beginPath();
    void endPath() { inPath_ = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    void intersectClip(const QRectF& box);
    void excludeClip(const QRectF& box);
    // region: picture pixels; none for a null region, which only RGN_COPY accepts.
    void selectClip(const std::optional<QRegion>& region, int mode);
    void offsetClip(QPointF by);

    struct TextRun {
        QPointF reference;
        QString text;
        std::vector<double> advances; // logical units, one per character, or none
        quint32 options = 0;          // ETO_ flags
        std::optional<QRectF> box;    // logical units
    };
    void text(const TextRun& run);

private:
    // Past this, a picture draws nothing more: about a tenth of a second.
    static constexpr qint64 workLimit = 100'000;
    // Work prices, as measured with Qt's raster painter. A plain fill costs a
    // unit per thousand pixels, and each row a little more: rows are painted as
    // spans, and tall fills are shared out to threads and waited for.
    static constexpr double rowWork = 0.5;
    // Per pixel, relative to a plain fill: brushes of a pattern or hatch,
    // raster operations that read what is there, bitmaps drawn to scale, and
    // blits that combine source, pattern and destination pixel by pixel.
    static constexpr double patternPrice = 2;
    static constexpr double rasterOpPrice = 4;
    static constexpr double imagePrice = 2;
    static constexpr double pixelByPixelPrice = 8;
    // A curve stroked with a wide pen is offset piece by piece (up to 16 pieces
    // a side), each piece tested many times: about a hundred microseconds when
    // the pen is as wide as the curve is long, whatever the scale; less for
    // a narrower pen.
    static constexpr double wideCurveWork = 128;
    static constexpr double leastCurveWork = 2;
    // A thin line is walked pixel by pixel: a unit for every 128 pixels of its length.
    static constexpr double thinLinePrice = 1.0 / 128;

    void emitShape(const QPainterPath& shape, bool fill, bool stroke);
    void paint(const QPainterPath& shape, bool fill, bool stroke);
    void addToPath(const QPainterPath& shape);
    bool prepare(); // false when the rop paints nothing
    void prepareBlit();
    // The price of a blit's pixels, by how its operation is drawn.
    double blitPrice(const RasterOperation& rop) const;
    // A blit whose operation needs the source and the pattern both, pixel by pixel.
    void combineThree(quint32 rop, const QRectF& box, const QTransform& placement,
                      const QImage& image, const QRectF& source);
    void combineThreeInBand(quint32 rop, const QRectF& box, const QTransform& placement,
                            const QImage& image, const QRectF& source, const QRect& band);
    void applyClip();
    void combineClip(const QRegion& region, int mode);
    QRegion wholePicture() const;
    QRegion toPictureRegion(const QRectF& box) const;
    QPen pen(const QTransform& t) const;
    // drawingMode: with the colours that the drawing mode (SetROP2) forces,
    // which blits, having their own raster operation, do not take.
    QBrush brush(const Brush& from, bool drawingMode = true) const;
    // Painting the pixels of pictureRect at a price per pixel relative to a
    // plain fill (the prices above).
    qint64 areaWork(const QRectF& pictureRect, double pixelPrice = 1) const;
    // The price of pixels painted in the brush, or with none, and through the
    // drawing mode (SetROP2) unless a blit's own operation says how.
    double pixelPrice(const Brush* with, bool drawingMode = true) const;
    // The length of the shape's outline within the picture, in its pixels.
    double visibleLength(const QPainterPath& shape, const QTransform& t) const;
    // What stroking the shape with the current pen costs beyond its pixels.
    qint64 strokeWork(const QPainterPath& shape, const QTransform& t) const;
    // The half width of the current pen in picture pixels; 0 for a thin one.
    double penReach(const QTransform& t) const;
    static bool finite(const QRectF& r);
    QFont font(const QTransform& t) const;

    QImage& target_;
    QPainter painter_;
    QTransform toPicture_;
    QSizeF pixelsPerMm_;
    DeviceContext dc_;
    qint64 work_ = 0;
    bool inPath_ = false;
    QPainterPath path_;
    std::optional<QRegion> appliedClip_;
    bool clipApplied_ = false;
};

} // namespace graphics::metafile
