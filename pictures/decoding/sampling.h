#pragma once

#include "pictures/picture.h"

#include <QSize>

#include <algorithm>
#include <cstdint>

namespace pictures {

// Which pixels a reader that decodes row by row keeps: every `step`-th of every
// `step`-th row, at most `limit` of each.
struct Sampling {
    int step = 1;
    qint64 limit = visibleLimit;

    qint64 count(qint64 pixels) const { return std::min((pixels + step - 1) / step, limit); }
};

// For an empty `wholeWithin`, the visible top-left part at full size; otherwise
// the whole picture from every n-th pixel of every n-th row, n as large as
// leaves it twice the size that fits within `wholeWithin`, or more.
inline Sampling samplingFor(QSize picture, QSize wholeWithin) {
    if (wholeWithin.isEmpty())
        return {};
    const double reduction = 1.0 / (2.0 * fitScale(picture, wholeWithin));
    return {std::max(1, int(std::min(reduction, double(INT32_MAX)))), INT32_MAX};
}

} // namespace pictures
