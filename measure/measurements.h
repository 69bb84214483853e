#pragma once

// Public face of the measurement state and its rules. The window's handlers
// call the rule of the same name one-to-one; everything the rules do to the
// screen goes through the WindowPort given at construction.

#include "windowport.h"

#include <memory>
#include <string>

namespace measure {

class Measurements {
public:
    explicit Measurements(WindowPort& window);
    ~Measurements();
    Measurements(const Measurements&) = delete;
    Measurements& operator=(const Measurements&) = delete;

    // The first steps of FormCreate: counters to 0, overlays hidden, header written.
    void startState();

    void onpicdown(MouseButton button, int x, int y);
    void onpicmove(bool leftButtonHeld, int x, int y);
    void onpicup(MouseButton button, int x, int y);
    // A press that the picture did not receive (on an overlay or another
    // control): the release that follows it finishes no gesture begun earlier.
    void pressElsewhere();
    // Runs on the grid's OnClick with the grid's current row.
    void ongrilclick(int row);
    void comsuppClick();
    // A press with any button on the shown marker of this slot.
    void markdown(int slot);

    // The table gril as the rules keep it.
    std::string cell(int column, int row) const;
    int rowCount() const;
    int topRow() const;
    int selectedRow() const;

    int markcount() const;
    int lastrow() const;
    int cratcount() const;
    Point pressPoint() const;    // x0, y0
    Point selectedPoint() const; // xsel, ysel
    // Whether slot k of marks still refers to a marker that is alive (shown or hidden).
    bool markerAlive(int slot) const;
    bool markerShown(int slot) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace measure
