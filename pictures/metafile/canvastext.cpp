#include "canvas.h"

#include "logicalfont.h"
#include "workprices.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace pictures::metafile {

namespace {

constexpr int taUpdateCp = 1;
constexpr int taHorizontal = 6;
constexpr int taRight = 2;
constexpr int taCenter = 6;
constexpr int taVertical = 24;
constexpr int taBottom = 8;
constexpr int taBaseline = 24;
constexpr quint32 etoOpaque = 0x2;
constexpr quint32 etoClipped = 0x4;

// Height of the stock font, in device pixels, when the file asks for none.
constexpr double defaultFontHeight = 16.0;
// Taller letters than the largest picture cannot be seen whole anyway.
constexpr double tallestFont = 1000.0;

} // namespace

QFont Canvas::font(const QTransform& t) const {
    const Font& f = state().font;
    const double verticalScale = std::hypot(t.m21(), t.m22());
    double height = f.height == 0 ? defaultFontHeight : std::abs(double(f.height)) * verticalScale;
    QFont result = logicalFont({f.face, f.pitchAndFamily, f.charset},
                               static_cast<int>(std::clamp(std::round(height), 1.0, tallestFont)));
    result.setWeight(
        static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
    result.setItalic(f.italic);
    result.setUnderline(f.underline);
    result.setStrikeOut(f.strikeOut);
    result.setPixelSize(static_cast<int>(std::clamp(std::round(height), 1.0, tallestFont)));
    if (f.height > 0) {
        // A positive height is the height of the whole cell, not of the letters.
        const QFontMetricsF metrics(result);
        const double cell = metrics.ascent() + metrics.descent();
        if (cell > 0) {
            height = height * result.pixelSize() / cell;
        }
        result.setPixelSize(static_cast<int>(std::clamp(std::round(height), 1.0, tallestFont)));
    }
    return result;
}

void Canvas::text(const TextRun& run) {
    const QTransform t = transform();
    // Fonts need the application's font database; without it text is left out.
    const bool fontsAvailable = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!fontsAvailable || !isFinite(t)) {
        return;
    }
    const QFont letters = font(t);
    // Each letter costs as the square of its height, and the box that an
    // opaque run fills as any area.
    const double size = letters.pixelSize();
    const double glyphWork = 1.0 + size * size / work::glyphPixelsPerUnit;
    double cost = 1 + double(run.text.size()) * glyphWork;
    if (run.box && (run.options & etoOpaque)) {
        cost += areaWork(t.mapRect(run.box->normalized()));
    }
    spend(cost);
    if (exhausted() || inPath_) {
        return;
    }
    // Letters are drawn as they are whatever the drawing mode, as GDI does.
    applyClip();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const DcState& s = state();
    const bool updatePosition = s.textAlign & taUpdateCp;
    const QPointF reference = updatePosition ? s.position : run.reference;
    const QPointF origin = t.map(reference);

    if (run.box) {
        const QPolygonF box = t.map(QPolygonF(run.box->normalized()));
        if (run.options & etoOpaque) {
            painter_.resetTransform();
            QPainterPath area;
            area.addPolygon(box);
            painter_.fillPath(area, s.backgroundColor);
        }
        if (run.options & etoClipped) {
            painter_.resetTransform();
            painter_.setClipRect(box.boundingRect(), Qt::IntersectClip);
            clipApplied_ = false; // the next drawing sets the device context's clip again
        }
    }

    const QFontMetricsF metrics(letters);
    const double horizontalScale = std::hypot(t.m11(), t.m12());
    const bool spaced = !run.advances.empty() && run.advances.size() == size_t(run.text.size());
    std::vector<double> offsets; // of each character from the start, device pixels
    double width = 0;
    if (spaced) {
        for (double advance : run.advances) {
            offsets.push_back(width);
            width += advance * horizontalScale;
        }
    } else {
        width = metrics.horizontalAdvance(run.text);
    }

    double dx = 0;
    if ((s.textAlign & taHorizontal) == taCenter) {
        dx = -width / 2;
    } else if ((s.textAlign & taHorizontal) == taRight) {
        dx = -width;
    }
    double dy = metrics.ascent();
    if ((s.textAlign & taVertical) == taBaseline) {
        dy = 0;
    } else if ((s.textAlign & taVertical) == taBottom) {
        dy = -metrics.descent();
    }

    painter_.setTransform(
        QTransform::fromTranslate(origin.x(), origin.y()).rotate(-s.font.escapement / 10.0), false);
    painter_.setFont(letters);
    if (s.opaqueBackground) {
        painter_.fillRect(
            QRectF(dx, dy - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
            s.backgroundColor);
    }
    painter_.setPen(s.textColor);
    if (spaced) {
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            painter_.drawText(QPointF(dx + offsets[size_t(i)], dy), QString(run.text[i]));
        }
    } else {
        painter_.drawText(QPointF(dx, dy), run.text);
    }
    if (updatePosition && horizontalScale > 0) {
        state().position = reference + QPointF(width / horizontalScale, 0);
    }
}

} // namespace pictures::metafile
