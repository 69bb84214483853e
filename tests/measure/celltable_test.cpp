/*
 * Checks the table of texts against the window that displays it. The table keeps its own copy of
 * each cell and passes on what lies within the displayed rows, so most tests read both sides: the
 * table and the fake window. Row 0 is the header, which puts the data rows of this five-row table
 * at 1 to 4.
 */
#include "celltable.h"
#include "fakewindow.h"

#include <gtest/gtest.h>

namespace measure::test {
namespace {

class CellTableTest : public ::testing::Test {
protected:
    // The fake starts with 200 rows. With 5, its showCell throws for row 5 and beyond, so a table
    // that shows too much fails the test.
    CellTableTest() { window.shownRowCount = 5; }

    FakeWindow window;
    // Declared after window, because members are built in this order and the table is given the
    // window.
    CellTable table{window, 5};
};

TEST_F(CellTableTest, CellsReadBackWhatWasWrittenEmptyOtherwise) {
    EXPECT_EQ(table.cell(0, 1), "");
    table.setCell(2, 3, "5.0");
    EXPECT_EQ(table.cell(2, 3), "5.0");
    EXPECT_EQ(window.shownCell(2, 3), "5.0");
    table.setCell(2, 3, "");
    EXPECT_EQ(table.cell(2, 3), "");
    EXPECT_EQ(window.shownCell(2, 3), "");
}

TEST_F(CellTableTest, RowsBeyondTheRowCountAreKeptButNotShown) {
    table.setCell(0, 5, "13");
    table.setCell(1, 40, "14");
    EXPECT_EQ(table.cell(0, 5), "13");
    EXPECT_EQ(table.cell(1, 40), "14");
    EXPECT_LE(window.cells.size(), 5u); // nothing shown beyond row 4
}

TEST_F(CellTableTest, CopyRowUpTakesEmptyCellsToo) {
    const char* filled[] = {"1", "2", "3.0", "4"};
    for (int column = 0; column < 4; ++column) {
        table.setCell(column, 1, filled[column]);
    }
    table.setCell(1, 2, "9");
    // Row 2 holds one text, "9", so the three empty cells have to wipe "1", "3.0" and "4" in row
    // 1.
    table.copyRowUp(1);
    EXPECT_EQ(table.cell(0, 1), "");
    EXPECT_EQ(table.cell(1, 1), "9");
    EXPECT_EQ(table.cell(2, 1), "");
    EXPECT_EQ(table.cell(3, 1), "");
    EXPECT_EQ(table.cell(1, 2), "9"); // the source row stays
    EXPECT_EQ(window.shownCell(0, 1), "");
    EXPECT_EQ(window.shownCell(1, 1), "9");
}

TEST_F(CellTableTest, RemovingTheLastRowKeepsItsTexts) {
    table.setCell(0, 4, "7");
    table.removeLastRow();
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(window.shownRowCount, 4);
    EXPECT_EQ(table.cell(0, 4), "7");
}

TEST_F(CellTableTest, SelectionOnTheRemovedRowMovesToTheNewLastRow) {
    ASSERT_TRUE(table.select(4));
    // Five rows end at row 4; after the removal the last is row 3, and the selection follows.
    table.removeLastRow();
    EXPECT_EQ(table.selectedRow(), 3);
    EXPECT_EQ(window.shownSelectedRow, 3);

    ASSERT_TRUE(table.select(1));
    window.shownSelectedRow = 1;
    table.removeLastRow();
    EXPECT_EQ(table.selectedRow(), 1);
    EXPECT_EQ(window.shownSelectedRow, 1);
}

TEST_F(CellTableTest, OnlyDisplayedDataRowsCanBeSelected) {
    // 0 is the header and 5 equals the row count. A refused row leaves the selection at its
    // starting value, 1.
    EXPECT_FALSE(table.select(0));
    EXPECT_FALSE(table.select(5));
    EXPECT_FALSE(table.select(-1));
    EXPECT_EQ(table.selectedRow(), 1);
    EXPECT_TRUE(table.select(4));
    EXPECT_EQ(table.selectedRow(), 4);
}

TEST_F(CellTableTest, TopRowIsShown) {
    table.setTopRow(3);
    EXPECT_EQ(table.topRow(), 3);
    EXPECT_EQ(window.shownTopRow, 3);
}

} // namespace
} // namespace measure::test
