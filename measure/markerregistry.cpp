/*
 * Tracks whether each slot's marker is shown, hidden or gone, and passes place, hide and destroy
 * on to the window only when that state allows it.
 */
#include "markerregistry.h"

namespace measure {

MarkerRegistry::MarkerRegistry(WindowPort& window) : window_(window) {}

bool MarkerRegistry::create() {
    if (markcount_ >= markerCapacity) {
        return false;
    }
    // Counted up before use, so the first marker gets slot 1.
    ++markcount_;
    slots_[markcount_] = Slot::Shown;
    window_.createMarker(markcount_, window_.markColour());
    return true;
}

void MarkerRegistry::place(int slot, int left, int top) {
    if (shown(slot)) {
        window_.placeMarker(slot, left, top);
    }
}

Point MarkerRegistry::topLeft(int slot) const {
    return window_.markerTopLeft(slot);
}

void MarkerRegistry::hide(int slot) {
    if (shown(slot)) {
        window_.hideMarker(slot);
        slots_[slot] = Slot::Hidden;
    }
}

// Accepts hidden markers too, as comsuppClick hides a marker before destroying it; a second call
// finds the slot empty and does nothing.
void MarkerRegistry::destroy(int slot) {
    if (alive(slot)) {
        window_.destroyMarker(slot);
        slots_[slot] = Slot::Empty;
    }
}

bool MarkerRegistry::alive(int slot) const {
    return valid(slot) && slots_[slot] != Slot::Empty;
}

bool MarkerRegistry::shown(int slot) const {
    return valid(slot) && slots_[slot] == Slot::Shown;
}

} // namespace measure
