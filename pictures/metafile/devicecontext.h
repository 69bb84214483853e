#pragma once

#include "gdiobjects.h"
#include "mapping.h"

#include <QColor>
#include <QPointF>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <vector>

namespace pictures::metafile {

// The drawing state a metafile changes record by record, with GDI's defaults.
struct DcState {
    Pen pen;
    Brush brush;
    Font font;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    bool opaqueBackground = true;
    int textAlign = 0;
    bool windingFill = false;
    int rop2 = 13; // R2_COPYPEN
    bool clockwiseArcs = false;
    Mapping mapping;
    QTransform world;
    std::optional<QRegion> clip; // in pixels of the picture; none: no clipping
    QPointF position;            // current position, logical units
};

// The current state and the states SaveDC kept, for RestoreDC.
class DeviceContext {
public:
    static constexpr size_t maximumSaved = 1024;

    DcState& state() { return state_; }
    const DcState& state() const { return state_; }

    void save();
    // relative < 0 goes back that many saves; > 0 names a saved state by its
    // number, counted from 1. Anything else is ignored, as GDI does.
    void restore(int which);

private:
    DcState state_;
    std::vector<DcState> saved_;
};

} // namespace pictures::metafile
