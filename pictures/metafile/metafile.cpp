/*
 * Draws a metafile's records into an image: a header parser decides the format, the header gives
 * the picture size and the placement, and a player then draws through a Canvas onto the pixels.
 * The enhanced header is tried first and the placeable Windows one second, and bytes that neither
 * accepts end in PictureError. A preview takes the reported size first and then renders at the
 * scale that fits its bound. The size of a result can exceed its pixels, which stop at
 * visibleLimit on each side.
 */
#include "metafile.h"

#include "canvas.h"
#include "emfplayer.h"
#include "header.h"
#include "wmfplayer.h"
#include "workprices.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pictures {

using namespace metafile;

namespace {

// 96 pixels to an inch of 25.4 mm, about 3.78 to a millimetre.
constexpr double screenPixelsPerMm = 96.0 / 25.4;

// A side of zero gives a null image, which both renderers test for before they build a Canvas.
QImage blankPixels(QSize pictureSize) {
    QImage pixels(std::min(pictureSize.width(), visibleLimit),
                  std::min(pictureSize.height(), visibleLimit),
                  QImage::Format_ARGB32_Premultiplied);
    // QImage leaves new pixels uninitialised, so whatever the records do not draw on has to be
    // cleared here.
    pixels.fill(Qt::transparent);
    return pixels;
}

// The frame, in reference device pixels, lands on the whole picture; without a
// usable frame the bounds, already in those pixels, do.
QTransform emfPlacement(const EmfHeader& header) {
    const QSize& dev = header.device;
    const QSize& mm = header.millimeters;
    if (dev.width() > 0 && dev.height() > 0 && mm.width() > 0 && mm.height() > 0 &&
        header.frame.left() != header.frame.right() &&
        header.frame.top() != header.frame.bottom()) {
        // The frame counts hundredths of a millimetre, so this is device pixels per frame unit:
        // 1920 pixels over 480 mm give 0.04, and a frame from 2500 to 5000 is 100 pixels wide.
        const double sx = dev.width() / (mm.width() * 100.0);
        const double sy = dev.height() / (mm.height() * 100.0);
        // The subtraction is made in double, so edges far apart cannot overflow an integer; the
        // absolute value accepts edges in either order.
        const double frameWidth = std::abs(double(header.frame.right()) - header.frame.left()) * sx;
        const double frameHeight =
            std::abs(double(header.frame.bottom()) - header.frame.top()) * sy;
        const double fx = header.pictureSize.width() / frameWidth;
        const double fy = header.pictureSize.height() / frameHeight;
        const double left = std::min(header.frame.left(), header.frame.right());
        const double top = std::min(header.frame.top(), header.frame.bottom());
        // The offset is scaled too, because it is applied after the factor. With the frame
        // starting at device pixel 100 and a factor of 2, x = 100 maps to 0 and x = 150 to 100.
        return QTransform(fx, 0, 0, fy, -left * sx * fx, -top * sy * fy);
    }
    const QRect& b = header.bounds;
    return QTransform::fromTranslate(-double(std::min(b.left(), b.right())),
                                     -double(std::min(b.top(), b.bottom())));
}

// All four dimensions must be positive, otherwise the division would fail or turn an axis round;
// the screen's resolution then stands in for both axes.
QSizeF emfPixelsPerMm(const EmfHeader& header) {
    const QSize& dev = header.device;
    const QSize& mm = header.millimeters;
    if (dev.width() > 0 && dev.height() > 0 && mm.width() > 0 && mm.height() > 0) {
        return QSizeF(double(dev.width()) / mm.width(), double(dev.height()) / mm.height());
    }
    return QSizeF(screenPixelsPerMm, screenPixelsPerMm);
}

// The limit is applied while the value is still a double, since converting one beyond the range of
// int is undefined. A small side can round to zero: 1 at scale 0.3 does.
QSize scaled(QSize size, double scale) {
    return QSize(static_cast<int>(std::min(std::round(size.width() * scale), double(INT_MAX))),
                 static_cast<int>(std::min(std::round(size.height() * scale), double(INT_MAX))));
}

// A file that asks for more work than its size allows is not a picture any
// program wrote: it is refused rather than shown in part.
void refuseIfExhausted(const Canvas& canvas) {
    if (canvas.exhausted()) {
        throw PictureError("MetaFichier incorrect");
    }
}

DecodedPicture renderEmf(const QByteArray& bytes, const EmfHeader& header, double scale,
                         const std::stop_token& abandon) {
    const QSize size = scaled(header.pictureSize, scale);
    DecodedPicture picture{size, blankPixels(size)};
    if (!picture.pixels.isNull()) {
        // QTransform applies the left factor first: device pixels are placed on the unscaled
        // picture, then the picture is scaled.
        Canvas canvas(picture.pixels, emfPlacement(header) * QTransform::fromScale(scale, scale),
                      emfPixelsPerMm(header), work::allowanceFor(bytes.size()));
        EmfPlayer(bytes, header, canvas).play(abandon);
        // The allowance is checked once playing has ended, and the throw discards what was drawn.
        refuseIfExhausted(canvas);
    }
    return picture;
}

DecodedPicture renderWmf(const QByteArray& bytes, const WmfHeader& header, double scale,
                         const std::stop_token& abandon) {
    const QSize size = scaled(header.pictureSize, scale);
    DecodedPicture picture{size, blankPixels(size)};
    if (!picture.pixels.isNull()) {
        // The picture's own pixels are the device's, drawn to scale.
        const QSize whole = header.pictureSize.expandedTo(QSize(1, 1));
        // The factors come from the rounded size, not from scale, so the drawing fills the image:
        // 101 pixels at 0.5 round to 51, a factor of 51/101. The minimum of one keeps the divisor
        // from zero.
        const QTransform toPicture = QTransform::fromScale(double(size.width()) / whole.width(),
                                                           double(size.height()) / whole.height());
        Canvas canvas(picture.pixels, toPicture, QSizeF(screenPixelsPerMm, screenPixelsPerMm),
                      work::allowanceFor(bytes.size()));
        // The placeable bounds fill the picture, as the file's window then
        // says how its units fall on them.
        Mapping& mapping = canvas.state().mapping;
        const QRect& b = header.bounds;
        mapping.setMode(Mapping::Anisotropic);
        mapping.setWindowOrigin(
            QPointF(std::min(b.left(), b.right()), std::min(b.top(), b.bottom())));
        // The edges may come in either order, so the lesser is the origin and the distance the
        // extent; at least 1 keeps the mapping from dividing by zero.
        mapping.setWindowExtent(QSizeF(std::max(1, std::abs(b.right() - b.left())),
                                       std::max(1, std::abs(b.bottom() - b.top()))));
        // The viewport is the unscaled picture, as toPicture already holds the scale. With bounds
        // 2000 wide and a picture of 200, unit 1000 falls on device pixel 100, and at half scale
        // on pixel 50.
        mapping.setViewportExtent(QSizeF(whole));
        WmfPlayer(bytes, header, canvas).play(abandon);
        refuseIfExhausted(canvas);
    }
    return picture;
}

// Tries the formats in the same order as renderMetafile, so that the size and the drawing come
// from the same header.
QSize reportedSize(const QByteArray& bytes) {
    if (const auto emf = parseEmfHeader(bytes)) {
        return emf->pictureSize;
    }
    if (const auto wmf = parsePlaceableWmfHeader(bytes)) {
        return wmf->pictureSize;
    }
    throw PictureError("MetaFichier incorrect");
}

} // namespace

DecodedPicture readMetafile(const QByteArray& bytes) {
    return renderMetafile(bytes, 1.0);
}

DecodedPicture renderMetafile(const QByteArray& bytes, double scale,
                              const std::stop_token& abandon) {
    // Written as a negation so that NaN, which fails every comparison, is replaced along with zero
    // and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) {
        scale = 1.0;
    }
    if (const auto emf = parseEmfHeader(bytes)) {
        return renderEmf(bytes, *emf, scale, abandon);
    }
    if (const auto wmf = parsePlaceableWmfHeader(bytes)) {
        return renderWmf(bytes, *wmf, scale, abandon);
    }
    throw PictureError("MetaFichier incorrect");
}

DecodedPicture previewMetafile(const QByteArray& bytes, QSize bound, std::stop_token abandon) {
    const QSize size = reportedSize(bytes);
    DecodedPicture picture = renderMetafile(bytes, fitScale(size, bound), abandon);
    // renderMetafile has stored the scaled size here, while a preview must carry the reported one.
    picture.size = size;
    return picture;
}

} // namespace pictures
