#pragma once

// A measurement state on a fake window, past its start state, with the gestures
// the tests repeat.

#include "fakewindow.h"
#include "measurements.h"

namespace measure::test {

struct Session {
    Session() { m.startState(); }

    // Press, one move and release with the same button, as a drag over the picture does.
    void drag(Point from, Point to, MouseButton button = MouseButton::Left) {
        m.onpicdown(button, from.x, from.y);
        m.onpicmove(button == MouseButton::Left, to.x, to.y);
        m.onpicup(button, to.x, to.y);
    }

    // A measurement of diameter 5 whose release point is (x, y).
    void measureAt(int x, int y) { drag({x - 3, y - 4}, {x, y}); }

    // Measurements 1 to n at (10 * i, 20 * i).
    void measureMany(int n) {
        for (int i = 1; i <= n; ++i) {
            measureAt(10 * i, 20 * i);
        }
    }

    // The grid's current row moved to row, as a click or the keyboard does it;
    // the grid itself cannot make the header or an undisplayed row current.
    void select(int row) {
        if (row >= 1 && row < window.shownRowCount) {
            window.shownSelectedRow = row;
        }
        m.ongrilclick(row);
    }

    void pressMarker(int slot, MessageResult answer) {
        window.answers.push_back(answer);
        m.markdown(slot);
    }

    FakeWindow window;
    Measurements m{window};
};

} // namespace measure::test
