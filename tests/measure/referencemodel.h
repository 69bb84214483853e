#pragma once

// What the measurement rules should do, written as plainly as possible from the
// program's rules and independently of their code, to be compared with them.

#include "fakewindow.h"
#include "measurementlimits.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace measure::test {

class ReferenceModel {
public:
    struct Row {
        int x;
        int y;
        std::string dia;
        int slot;
        std::array<std::string, 4> cells; // x, y, dia and slot as the table shows them
    };
    enum class Marker { Shown, Hidden, Destroyed };

    void press(MouseButton button, int x, int y);
    void move(bool leftHeld, int x, int y, int h, int v);
    void release(MouseButton button, int x, int y);
    void select(int row, int h, int v);
    void deleteButton();
    void pressMarker(int slot, bool ok, int h, int v);

    int rowCount() const { return initialRowCount - deletions; }

    std::vector<Row> rows;       // rows 1 to lastrow
    std::vector<Marker> markers; // slot k at index k - 1
    std::vector<Point> markerImageTopLeft;
    int deletions = 0;
    int selectedRow = 1;
    int topRow = 1;
    Point pressPoint;
    Point selectedPoint;
    bool bandVisible = false;
    Bounds band{579, 489, 26, 7};
    bool circleVisible = false;
    Point circle{625, 371};
    bool buttonVisible = false;
    std::string caption = "comsupp";
    std::string status0;
    std::string status2;
    std::vector<ShownMessage> messages;
    int beeps = 0;

    // How often the rarer paths were taken, so that a run can show it reached them.
    struct Coverage {
        int byButton = 0;
        int byMarker = 0;
        int cancelled = 0;
        int refusedAtLimit = 0;
        int notices = 0;
    };
    Coverage coverage;

private:
    void removeRow(std::size_t index);
    void countChanged();

    std::optional<MouseButton> pending_;
    int namedSlot_ = 0;
};

} // namespace measure::test
