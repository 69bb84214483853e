/*
 * Every write goes to the store first and reaches the window only if its row lies below the row
 * count. Lowering the count hides a row but erases nothing, so removeRow blanks the last
 * measurement row before it calls removeLastRow.
 */
#include "celltable.h"

namespace measure {

CellTable::CellTable(WindowPort& window, int rowCount) : window_(window), rowCount_(rowCount) {}

std::string CellTable::cell(int column, int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= columnCount) {
        return {};
    }
    return rows_[row][column];
}

void CellTable::setCell(int column, int row, const std::string& text) {
    if (column < 0 || column >= columnCount || row < 0) {
        return;
    }
    if (row >= static_cast<int>(rows_.size())) {
        // Rows skipped over are created empty: a first write to row 4 makes rows 0 to 4.
        rows_.resize(row + 1);
    }
    rows_[row][column] = text;
    if (row < rowCount_) {
        window_.showCell(column, row, text);
    }
}

void CellTable::copyRowUp(int row) {
    for (int column = 0; column < columnCount; ++column) {
        setCell(column, row, cell(column, row + 1));
    }
}

void CellTable::removeLastRow() {
    if (rowCount_ <= 1) {
        return; // the header row stays
    }
    --rowCount_;
    window_.showRowCount(rowCount_);
    // With 201 rows and row 200 selected, the count becomes 200 and the selection 199. When only
    // the header is left, the old number stays.
    if (selectedRow_ >= rowCount_ && rowCount_ > 1) {
        selectedRow_ = rowCount_ - 1;
        window_.showSelectedRow(selectedRow_);
    }
}

void CellTable::setTopRow(int row) {
    topRow_ = row;
    window_.showTopRow(row);
}

bool CellTable::select(int row) {
    if (row < 1 || row >= rowCount_) {
        return false;
    }
    selectedRow_ = row;
    return true;
}

} // namespace measure
