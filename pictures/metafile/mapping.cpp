/*
 * Keeps the map mode, origins and extents of a drawing state and turns them into a transform from
 * logical to device units. Setters drop unusable values and keep the earlier ones, so toDevice can
 * divide by the stored extents. Extents matter in the two scalable modes, while the fixed modes
 * use the device resolution instead.
 */
#include "mapping.h"

#include <algorithm>
#include <cmath>

namespace pictures::metafile {

namespace {

// Logical units per millimetre of the fixed map modes.
double unitsPerMm(Mapping::Mode mode) {
    switch (mode) {
    case Mapping::LoMetric:
        return 10.0;
    case Mapping::HiMetric:
        return 100.0;
    case Mapping::LoEnglish:
        // Units are hundredths of an inch, and an inch is 25.4 mm.
        return 100.0 / 25.4;
    case Mapping::HiEnglish:
        return 1000.0 / 25.4;
    case Mapping::Twips:
        return 1440.0 / 25.4;
    default:
        return 1.0;
    }
}

double ratio(double numerator, double denominator) {
    // Falls back to 1, which leaves a scale unchanged, when the quotient is undefined or not
    // finite.
    return denominator == 0 || !std::isfinite(numerator / denominator) ? 1.0
                                                                       : numerator / denominator;
}

bool usable(QSizeF extent) {
    return extent.width() != 0 && extent.height() != 0 && std::isfinite(extent.width()) &&
           std::isfinite(extent.height());
}

} // namespace

void Mapping::setMode(int mode) {
    // An unknown mode leaves the current one, so the cast yields a valid enumerator.
    if (mode >= Text && mode <= Anisotropic) {
        mode_ = static_cast<Mode>(mode);
    }
}

// As in GDI, extents only count in the two scalable modes and are never zero.
void Mapping::setWindowExtent(QSizeF extent) {
    if (usable(extent)) {
        windowExtent_ = extent;
    }
}

void Mapping::setViewportExtent(QSizeF extent) {
    if (usable(extent)) {
        viewportExtent_ = extent;
    }
}

void Mapping::scaleWindowExtent(double xNum, double xDenom, double yNum, double yDenom) {
    // Going through the setter means a zero numerator on either axis leaves both extents as they
    // were.
    setWindowExtent(QSizeF(windowExtent_.width() * ratio(xNum, xDenom),
                           windowExtent_.height() * ratio(yNum, yDenom)));
}

void Mapping::scaleViewportExtent(double xNum, double xDenom, double yNum, double yDenom) {
    setViewportExtent(QSizeF(viewportExtent_.width() * ratio(xNum, xDenom),
                             viewportExtent_.height() * ratio(yNum, yDenom)));
}

QTransform Mapping::toDevice(QSizeF pixelsPerMm) const {
    double sx = 1.0;
    double sy = 1.0;
    switch (mode_) {
    case Text:
        break;
    case Isotropic:
    case Anisotropic:
        sx = ratio(viewportExtent_.width(), windowExtent_.width());
        sy = ratio(viewportExtent_.height(), windowExtent_.height());
        if (mode_ == Isotropic) {
            // Both axes take the smaller scale but keep their own direction: 2 and -3 become 2 and
            // -2.
            const double smaller = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(smaller, sx);
            sy = std::copysign(smaller, sy);
        }
        break;
    default:
        // HiMetric at 4 pixels per mm gives 4 / 100 = 0.04 pixels a unit.
        sx = pixelsPerMm.width() / unitsPerMm(mode_);
        // Negative because y grows upwards in the fixed modes and downwards on the device.
        sy = -pixelsPerMm.height() / unitsPerMm(mode_);
        break;
    }
    // device = (page - window origin) * scale + viewport origin
    return QTransform(sx, 0, 0, sy, viewportOrigin_.x() - windowOrigin_.x() * sx,
                      viewportOrigin_.y() - windowOrigin_.y() * sy);
}

} // namespace pictures::metafile
