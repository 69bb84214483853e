#pragma once

// The state behind Measurements, shared by the files that hold its rules.

#include "celltable.h"
#include "markerregistry.h"
#include "measurementlimits.h"
#include "measurements.h"

#include <optional>

namespace measure {

struct Measurements::State {
    static constexpr int markColumn = 3;

    explicit State(WindowPort& port) : window(port), gril(port, initialRowCount), marks(port) {}

    // Creates and registers the next marker and its row; false once the registry is full.
    bool reperecrat();
    // Moves the rows below r up by one and takes the last one out of the display;
    // lastrow is left to the caller.
    void removeRow(int row);
    // The row that names the marker in column 3; the last match counts. 0 if none.
    int rowOfMarker(int slot) const;
    void showCraterCount();
    // The notice of a right-button release, once for each measured point within a pixel.
    void noticeNear(int x, int y);

    WindowPort& window;
    CellTable gril;
    MarkerRegistry marks;
    int lastrow = 0;
    int cratcount = 0;
    Point press;    // x0, y0
    Point selected; // xsel, ysel
    // The marker of the row last selected, which the delete button names.
    int selectedMark = 0;
    // The button of the last press on the picture not yet answered by a release.
    std::optional<MouseButton> pressButton;
};

} // namespace measure
