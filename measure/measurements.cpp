/*
 * Builds the state, gives it its starting values and answers the read-only queries from it.
 * startState leaves the registry and the measurement rows as they are, so it suits only a newly
 * built object.
 */
#include "measurementstate.h"

namespace measure {

Measurements::Measurements(WindowPort& window) : state_(std::make_unique<State>(window)) {}

// Defined here because deleting State needs its complete type, which the public header only
// declares.
Measurements::~Measurements() = default;

void Measurements::startState() {
    State& s = *state_;
    s.cratcount = 0;
    s.window.setRubberBandVisible(false);
    s.window.setCircleVisible(false);
    // markcount is 0 already: a new registry holds no marker.
    s.lastrow = 0;
    // The table reports its row count only when a row is removed, so the initial 201 is passed on
    // here.
    s.window.showRowCount(s.gril.rowCount());
    s.gril.setCell(0, 0, "x");
    s.gril.setCell(1, 0, "y");
    s.gril.setCell(2, 0, "dia");
}

std::string Measurements::cell(int column, int row) const {
    return state_->gril.cell(column, row);
}
int Measurements::rowCount() const {
    return state_->gril.rowCount();
}
int Measurements::topRow() const {
    return state_->gril.topRow();
}
int Measurements::selectedRow() const {
    return state_->gril.selectedRow();
}
int Measurements::markcount() const {
    return state_->marks.markcount();
}
int Measurements::lastrow() const {
    return state_->lastrow;
}
int Measurements::cratcount() const {
    return state_->cratcount;
}
// In image coordinates, kept after the release until the next press.
Point Measurements::pressPoint() const {
    return state_->press;
}
Point Measurements::selectedPoint() const {
    return state_->selected;
}
bool Measurements::markerAlive(int slot) const {
    return state_->marks.alive(slot);
}
bool Measurements::markerShown(int slot) const {
    return state_->marks.shown(slot);
}

} // namespace measure
