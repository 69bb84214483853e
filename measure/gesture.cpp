// The measuring gesture: press, move and release on the picture.

#include "measurementstate.h"

#include "numbertext.h"

#include <cmath>
#include <cstdint>

namespace measure {

namespace {

constexpr int statusPosition = 0;
constexpr int rowsAboveNewest = 7; // the new row shows as the eighth under the header

double distance(Point from, int x, int y) {
    // 64 bits, so that no pointer position captured far outside the picture overflows.
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

} // namespace

void Measurements::onpicdown(MouseButton button, int x, int y) {
    State& s = *state_;
    s.window.setRubberBandVisible(true);
    s.press = {x, y};
    s.pressButton = button;
}

void Measurements::onpicmove(bool leftButtonHeld, int x, int y) {
    State& s = *state_;
    s.window.setStatusText(statusPosition, positionText(x, y));
    if (!leftButtonHeld) {
        return;
    }
    s.window.setRubberBandBounds({s.press.x - s.window.scrollH(), s.press.y - s.window.scrollV(),
                                  x - s.press.x, y - s.press.y});
}

void Measurements::pressElsewhere() {
    state_->pressButton.reset();
}

void Measurements::onpicup(MouseButton button, int x, int y) {
    State& s = *state_;
    // Only the release of the button that pressed on the picture ends a gesture.
    const bool samePress = s.pressButton == button;
    s.pressButton.reset();
    if (button == MouseButton::Right) {
        s.noticeNear(x, y);
        return;
    }
    if (!samePress) {
        return;
    }
    const double d = distance(s.press, x, y);
    if (d < 1.0) {
        return;
    }
    if (!s.reperecrat()) {
        s.window.setRubberBandVisible(false);
        s.window.messageBox(markerLimitText(), "Scopelune", MessageButtons::Ok);
        return;
    }
    const int slot = s.marks.markcount();
    s.marks.place(slot, x - s.window.scrollH() - 1, y - s.window.scrollV() - 1);
    s.gril.setCell(2, s.lastrow, formatDiameter(d));
    s.gril.setCell(1, s.lastrow, intToStr(y));
    s.gril.setCell(0, s.lastrow, intToStr(x));
    s.gril.setCell(State::markColumn, s.lastrow, intToStr(slot));
    if (s.lastrow > rowsAboveNewest) {
        s.gril.setTopRow(s.lastrow - rowsAboveNewest);
    }
    s.window.setRubberBandVisible(false);
    Bounds band = s.window.rubberBandBounds();
    band.width = 0;
    band.height = 0;
    s.window.setRubberBandBounds(band);
    ++s.cratcount;
    s.showCraterCount();
}

} // namespace measure
