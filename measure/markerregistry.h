#pragma once

#include "measurementlimits.h"
#include "windowport.h"

#include <array>

namespace measure {

// marks: slots 1 to markerCapacity, filled in order, once each, never reused. A
// slot keeps the state of its marker on the window; the window owns the marker itself.
class MarkerRegistry {
public:
    explicit MarkerRegistry(WindowPort& window);

    // reperecrat's part: a new shown marker in the next slot, in the colour the
    // chooser shows now. Refuses, changing nothing, once every slot is used.
    bool create();
    int markcount() const { return markcount_; }

    void place(int slot, int left, int top);
    Point topLeft(int slot) const;
    // Hidden markers stay in their slot; destroyed ones leave it empty.
    void hide(int slot);
    void destroy(int slot);

    bool alive(int slot) const;
    bool shown(int slot) const;

private:
    enum class Slot { Empty, Shown, Hidden };

    bool valid(int slot) const { return slot >= 1 && slot <= markcount_; }

    WindowPort& window_;
    std::array<Slot, markerCapacity + 1> slots_{}; // slot 0 is never used
    int markcount_ = 0;
};

} // namespace measure
