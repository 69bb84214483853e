#pragma once

// The limits of the measurement state. The registry, the window's markers and
// table and the tests all take them from here, so that a change is whole.

namespace measure {

// Markers a window makes in its life, deleted ones included: slots are never
// reused, so this bounds the measurements made too.
inline constexpr int markerCapacity = 200;

// The table's rows at start: the header and one for each marker, so that every
// measurement can be displayed and selected.
inline constexpr int initialRowCount = markerCapacity + 1;

} // namespace measure
