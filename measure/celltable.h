#pragma once

#include "windowport.h"

#include <array>
#include <string>
#include <vector>

namespace measure {

// The measurement table gril: a store of text cells that is not bounded by the
// row count, with the rows the window displays, its top row and its current row.
// Every change of something displayed is passed on to the window.
class CellTable {
public:
    static constexpr int columnCount = 4;

    CellTable(WindowPort& window, int rowCount);

    std::string cell(int column, int row) const;
    // Shown at once when the row is displayed; kept either way.
    void setCell(int column, int row, const std::string& text);
    // Row r takes the four texts of row r + 1, empty ones included.
    void copyRowUp(int row);
    // The row leaves the display with its texts kept; a selection on it moves to
    // the new last row.
    void removeLastRow();

    int rowCount() const { return rowCount_; }
    int topRow() const { return topRow_; }
    void setTopRow(int row);
    int selectedRow() const { return selectedRow_; }
    // Records the row the window's grid has made current; the header and rows not
    // displayed cannot be current, so they are refused.
    bool select(int row);

private:
    using Row = std::array<std::string, columnCount>;

    WindowPort& window_;
    std::vector<Row> rows_; // as many as the highest row written
    int rowCount_;
    int topRow_ = 1;
    int selectedRow_ = 1;
};

} // namespace measure
