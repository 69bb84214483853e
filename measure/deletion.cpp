// Selecting a measurement, deleting it by the table or by its marker, and the
// notice of a right-button release on a measured point.

#include "measurementstate.h"

#include "numbertext.h"

#include <cstdlib>

namespace measure {

namespace {

constexpr int circleFromPoint = 5;  // the 10 x 10 circle centred on the point
constexpr int circleFromMarker = 3; // from the marker's top-left, 1 pixel from its point
constexpr int beepHz = 440;
constexpr int beepMs = 100;

} // namespace

void Measurements::ongrilclick(int row) {
    State& s = *state_;
    if (!s.gril.select(row) || s.gril.cell(0, row).empty()) {
        return;
    }
    s.window.setDeleteButtonVisible(true);
    s.selected = {strToInt(s.gril.cell(0, row)), strToInt(s.gril.cell(1, row))};
    s.selectedMark = strToInt(s.gril.cell(State::markColumn, row));
    s.window.setCircleVisible(true);
    s.window.placeCircle(s.selected.x - s.window.scrollH() - circleFromPoint,
                         s.selected.y - s.window.scrollV() - circleFromPoint);
    s.window.setDeleteButtonCaption("Supprimer ce point?: x=" + intToStr(s.selected.x));
}

void Measurements::comsuppClick() {
    State& s = *state_;
    s.window.setCircleVisible(false);
    // The button deletes the measurement its caption names, wherever its row is now.
    const int slot = s.selectedMark;
    const int row = s.marks.shown(slot) ? s.rowOfMarker(slot) : 0;
    if (row == 0) {
        s.window.setDeleteButtonVisible(false);
        return;
    }
    s.removeRow(row);
    s.marks.hide(slot);
    s.marks.destroy(slot);
    --s.lastrow;
    s.window.setDeleteButtonVisible(false);
    --s.cratcount;
    s.showCraterCount();
}

void Measurements::markdown(int slot) {
    State& s = *state_;
    // A press on a marker never reaches the picture, so no gesture is open after it.
    s.pressButton.reset();
    if (!s.marks.shown(slot)) {
        return; // hidden markers take no presses
    }
    s.window.beep(beepHz, beepMs);
    const Point corner = s.marks.topLeft(slot);
    s.window.setCircleVisible(true);
    s.window.placeCircle(corner.x - circleFromMarker, corner.y - circleFromMarker);
    if (s.window.messageBox("Voulez-vous supprimer cette mesure?...", "suppression",
                            MessageButtons::OkCancel) != MessageResult::Ok) {
        return;
    }
    s.window.setCircleVisible(false);
    if (const int row = s.rowOfMarker(slot); row != 0) {
        s.removeRow(row);
    }
    s.marks.hide(slot);
    --s.lastrow;
    --s.cratcount;
    s.showCraterCount();
}

void Measurements::State::noticeNear(int x, int y) {
    // Only measurement rows are scanned: the rows after them are empty.
    for (int row = 1; row <= lastrow; ++row) {
        if (std::abs(x - strToInt(gril.cell(0, row))) < 2 &&
            std::abs(y - strToInt(gril.cell(1, row))) < 2) {
            window.messageBox("suppression?", "", MessageButtons::Ok);
        }
    }
}

} // namespace measure
