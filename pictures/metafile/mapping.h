#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace pictures::metafile {

// The page mapping of a device context: map mode, window and viewport. It
// turns page coordinates into device pixels of the reference device.
class Mapping {
public:
    enum Mode { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

    Mode mode() const { return mode_; }
    void setMode(int mode);
    void setWindowOrigin(QPointF origin) { windowOrigin_ = origin; }
    void setWindowExtent(QSizeF extent);
    void setViewportOrigin(QPointF origin) { viewportOrigin_ = origin; }
    void setViewportExtent(QSizeF extent);
    void scaleWindowExtent(double xNum, double xDenom, double yNum, double yDenom);
    void scaleViewportExtent(double xNum, double xDenom, double yNum, double yDenom);
    void offsetWindowOrigin(QPointF by) { windowOrigin_ += by; }
    void offsetViewportOrigin(QPointF by) { viewportOrigin_ += by; }

    QPointF windowOrigin() const { return windowOrigin_; }
    QSizeF windowExtent() const { return windowExtent_; }

    // pixelsPerMm: the resolution of the reference device, for the fixed modes.
    QTransform toDevice(QSizeF pixelsPerMm) const;

private:
    Mode mode_ = Text;
    QPointF windowOrigin_;
    QSizeF windowExtent_{1, 1};
    QPointF viewportOrigin_;
    QSizeF viewportExtent_{1, 1};
};

} // namespace pictures::metafile
