/*
 * Keeps table rows and marker slots in step. Deletions shift rows but never renumber slots, so
 * column 3 links the two.
 */
#include "measurementstate.h"

#include "numbertext.h"

namespace measure {

bool Measurements::State::reperecrat() {
    // Created first, so that a full registry leaves lastrow unchanged.
    if (!marks.create()) {
        return false;
    }
    ++lastrow;
    return true;
}

void Measurements::State::removeRow(int row) {
    // With lastrow 5, removing row 3 copies row 4 to 3 and 5 to 4, then blanks row 5.
    for (int i = row; i < lastrow; ++i) {
        gril.copyRowUp(i);
    }
    for (int column = 0; column < CellTable::columnCount; ++column) {
        gril.setCell(column, lastrow, "");
    }
    gril.removeLastRow();
}

int Measurements::State::rowOfMarker(int slot) const {
    const std::string number = intToStr(slot);
    int found = 0;
    for (int row = 1; row <= slot; ++row) {
        if (gril.cell(markColumn, row) == number) {
            found = row;
        }
    }
    return found;
}

void Measurements::State::showCraterCount() {
    window.setStatusText(2, craterCountText(cratcount));
}

} // namespace measure
