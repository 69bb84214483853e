#pragma once

#include "devicecontext.h"
#include "outline.h"
#include "rasteroperation.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace pictures::metafile {

// GDI drawing on a picture, shared by both players: the device context, the
// drawing operations in logical units, paths and clipping. Every operation is
// priced before it is drawn (workprices.h); once a file has spent more than
// its allowance, nothing more is drawn, and the file is not to be shown.
class Canvas {
public:
    // A clip of more rectangles than this ends the drawing: a picture's clip
    // needs far fewer, and Qt's painter fails on regions of some hundred
    // thousand.
    static constexpr int mostClipRectangles = 100'000;

    // toPicture: from device pixels of the reference device to picture pixels.
    Canvas(QImage& target, const QTransform& toPicture, QSizeF pixelsPerMm, qint64 allowance);

    DeviceContext& dc() { return dc_; }
    DcState& state() { return dc_.state(); }
    const DcState& state() const { return dc_.state(); }
    bool exhausted() const { return work_ > double(allowance_); }
    void spend(double work) { work_ += work; }
    // Ends the drawing: the file asks for more than it can pay for.
    void exhaust() { work_ = double(allowance_) + 1; }
    double spent() const { return work_; }
    // Spends what decoding a bitmap of so many pixels costs, before it is
    // decoded; false when the work is then exhausted and the bitmap is better
    // left undecoded.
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
    // opacity: AlphaBlend's constant alpha, from 0 to 1.
    void bitmap(const QRectF& box, const QImage& image, const QRectF& source, quint32 rop,
                double opacity = 1);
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
    // The region of the rectangles, mapped by t to picture pixels, paid for.
    QRegion pictureRegion(const std::vector<QRectF>& rects, const QTransform& t);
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
    // What a drawing paints, drawn apart from the picture for an operation
    // that combines it with the picture pixel by pixel: `pattern` in its own
    // colours (what a drawing mode combines), `source` a blit's bitmap, and
    // `cover` the pixels it touches in white; without `cover`, the pixels
    // that `pattern` paints are the ones touched.
    struct Layers {
        std::function<void(QPainter&)> pattern;
        std::function<void(QPainter&)> source;
        std::function<void(QPainter&)> cover;
    };

    void emitShape(const QPainterPath& shape, bool fill, bool stroke);
    void paint(const QPainterPath& shape, bool fill, bool stroke);
    void addToPath(const QPainterPath& shape);
    // Draws with the drawing mode (SetROP2) over the bounds, in picture pixels.
    void drawInDrawingMode(const QRect& bounds, const std::function<void(QPainter&)>& draw);
    // Combines the layers with the picture over the area, band by band of
    // `bandRows` rows: each pixel the layers touch takes the operation's
    // result, opaque.
    void combine(const QRect& area, const RasterOperation& rop, const Layers& layers, int bandRows);
    // The picture pixels that can still be painted: the picture, within the clip.
    QRectF drawableArea() const;
    // How many more points a shape can be paid for.
    qsizetype affordablePoints() const;
    // The price of a blit's pixels, by how its operation is drawn.
    static double blitPrice(const RasterOperation& rop);
    void applyClip();
    void combineClip(const QRegion& region, int mode);
    QRegion wholePicture() const;
    QRegion toPictureRegion(const QRectF& box) const;
    // The pen, as wide as it is in picture pixels; 0 wide for a thin one.
    QPen pen(double width) const;
    // The current pen's width in picture pixels; 0 for a thin one.
    double penWidth(const QTransform& t) const;
    // drawingMode: with the colours that the drawing mode (SetROP2) forces,
    // which blits, having their own raster operation, do not take.
    QBrush brush(const Brush& from, bool drawingMode = true) const;
    // Painting the pixels of pictureRect at a price per pixel relative to a
    // plain fill.
    double areaWork(const QRectF& pictureRect, double pixelPrice = 1) const;
    // The price of pixels painted in the brush, or with none, and through the
    // drawing mode (SetROP2) unless a blit's own operation says how.
    double pixelPrice(const Brush* with, bool drawingMode = true) const;
    static bool finite(const QRectF& r);
    QFont font(const QTransform& t) const;

    QImage& target_;
    QPainter painter_;
    QTransform toPicture_;
    QSizeF pixelsPerMm_;
    DeviceContext dc_;
    qint64 allowance_;
    double work_ = 0;
    bool inPath_ = false;
    QPainterPath path_;
    std::optional<QRegion> appliedClip_;
    bool clipApplied_ = false;
};

} // namespace pictures::metafile
