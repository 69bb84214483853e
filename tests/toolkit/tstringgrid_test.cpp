/*
 * Drives a string grid with mouse, keys and wheel and checks its selection, scrolling, colours and
 * how often OnClick fires. The grid counts the header as row 0, while the Qt model holds the data
 * rows only, so grid row r is model row r - 1 and both numberings occur here. The fixture counts
 * the OnClick calls in clicks; tests that first click a cell to prepare the selection set it back
 * to 0 before the step they examine.
 */
#include "tstringgrid.h"

#include "tcolor.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The table of measurements as the window sets it up: 4 columns of 25 pixels,
// 200 rows of 24, 98 x 253 pixels.
class Grid : public testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 300);
        grid->setGeometry(15, 20, 98, 253);
        grid->SetColCount(4);
        grid->SetRowCount(200);
        grid->SetDefaultColWidth(25);
        grid->SetDefaultRowHeight(24);
        grid->SetCells(0, 0, "x");
        grid->SetCells(1, 0, "y");
        grid->SetCells(2, 0, "dia");
        grid->OnClick = [this](TObject*) { ++clicks; };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        grid->setFocus();
    }

    // The middle of a cell of the grid as the user sees it (row 0 is the header).
    QPoint cellCentre(int col, int row) const {
        // For data rows only: row 0 would ask for model row -1, an invalid index without a
        // rectangle. The cell must also be scrolled into view for a click on the result to hit it.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
        return grid->viewport()->mapTo(grid, cell.center());
    }
    void clickCell(int col, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFrom(grid, cellCentre(col, row)));
    }
    // Takes Qt's angle units, 120 to a wheel step, negative for down. The event is sent
    // synchronously, so its effects can be checked right after the call.
    void wheel(int angle) {
        const QPointF at = grid->viewport()->rect().center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), {}, {0, angle}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }

    QWidget window;
    TStringGrid* grid = new TStringGrid(&window);
    int clicks = 0;
};

TEST_F(Grid, StoreIsNotBoundedByTheRowCount) {
    grid->SetCells(2, 250, "far");
    grid->SetCells(3, 199, "last");
    EXPECT_EQ(grid->Cells(2, 250), "far");
    EXPECT_EQ(grid->model()->rowCount(), 199); // rows 1 to 199 under the header
    // Leaves rows 0 to 198, yet the text stored in row 199 can still be read below.
    grid->SetRowCount(199);
    EXPECT_EQ(grid->RowCount(), 199);
    EXPECT_EQ(grid->Cells(3, 199), "last");
    EXPECT_EQ(grid->Cells(1, 17), "");
    grid->SetCells(1, 17, "a");
    // Storing an empty text reads back the same as a cell that was never set.
    grid->SetCells(1, 17, "");
    EXPECT_EQ(grid->Cells(1, 17), "");
}

TEST_F(Grid, ShowsTheHeaderNineDataRowsAndThreeColumns) {
    EXPECT_EQ(grid->VisibleRowCount(), 9);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TopRow(), 1);
    const int viewHeight = grid->viewport()->height();
    // Model row 8 is grid row 9, the ninth data row; the next one must not fit completely.
    const int ninth = grid->rowViewportPosition(8);
    EXPECT_LE(ninth + 24, viewHeight); // its text area is wholly in view
    EXPECT_GT(grid->rowViewportPosition(9), viewHeight - 24);
    const int viewWidth = grid->viewport()->width();
    EXPECT_LE(grid->columnViewportPosition(2) + 26, viewWidth);
    EXPECT_GE(grid->columnViewportPosition(3), viewWidth);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

TEST_F(Grid, ClickOnADataCellFiresOnReleaseAndSelectsIt) {
    const QPoint cell = grid->viewport()->mapFrom(grid, cellCentre(1, 3));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell);
    // The press alone must not fire; the handler runs on the release.
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(Grid, DragSelectsABlockAndFiresOnceOnRelease) {
    const QPoint from = grid->viewport()->mapFrom(grid, cellCentre(0, 2));
    const QPoint to = grid->viewport()->mapFrom(grid, cellCentre(1, 4));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid->viewport(), to);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->Row(), 4);
    // Columns 0 to 1 and rows 2 to 4 make 2 x 3 = 6 cells, and the current row is the one where
    // the drag ended.
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 6);
}

TEST_F(Grid, HeaderClickSelectsNothingAndFiresNothing) {
    // Puts the selection on a known cell, so that the checks below can tell that the header click
    // left it alone.
    clickCell(0, 2);
    clicks = 0;
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, {30, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 0);
}

TEST_F(Grid, ArrowKeysMoveTheCurrentCellAndFireForEachMove) {
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(grid->Row(), 3);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up); // already on the first data row
    // Two moves down and two up make four; the third Up changes nothing and so does not fire.
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(grid->Row(), 1);
    QTest::keyClick(grid, Qt::Key_A); // typing searches nothing
    EXPECT_EQ(clicks, 4);
}

TEST_F(Grid, FourthColumnComesIntoViewOnlyByTheArrowKeys) {
    const int viewWidth = grid->viewport()->width();
    EXPECT_GE(grid->columnViewportPosition(3), viewWidth);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    // Two steps lead from column 0 to column 2, which is already in view, so nothing scrolls until
    // the third.
    EXPECT_GE(grid->columnViewportPosition(3), viewWidth);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(clicks, 3);
    EXPECT_GE(grid->columnViewportPosition(3), 0);
    EXPECT_LE(grid->columnViewportPosition(3) + 25, viewWidth);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

TEST_F(Grid, EachWheelStepMovesTheCurrentRowByOneAndFires) {
    wheel(-240); // two steps down
    EXPECT_EQ(grid->Row(), 3);
    // One event of two steps fires twice, once for each row moved.
    EXPECT_EQ(clicks, 2);
    wheel(-60); // half a step waits for the other half
    EXPECT_EQ(clicks, 2);
    wheel(-60);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(clicks, 3);
    wheel(120 * 5); // up past the first data row stops there
    EXPECT_EQ(grid->Row(), 1);
    // Of the five steps up from row 4 only three move the current row, so the count goes from 3 to
    // 6.
    EXPECT_EQ(clicks, 6);
}

TEST_F(Grid, RemovingTheLastRowMovesTheSelectionWithoutFiring) {
    // Brings rows 191 to 199 into view, so that the click on row 199 can hit it.
    grid->SetTopRow(191);
    clickCell(2, 199);
    ASSERT_EQ(grid->Row(), 199);
    clicks = 0;
    grid->SetRowCount(199);
    // With 199 rows the last one is row 198: the current row falls back to it, the column stays,
    // and OnClick does not run.
    EXPECT_EQ(grid->Row(), 198);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(clicks, 0);
    grid->SetRowCount(150);
    EXPECT_EQ(grid->Row(), 149);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Grid, TopRowStaysWithinTheRowsThatFillTheView) {
    grid->SetTopRow(50);
    EXPECT_EQ(grid->TopRow(), 50);
    EXPECT_EQ(grid->Row(), 1); // scrolling leaves the current row
    grid->SetTopRow(192);
    // Nine data rows fit, so the highest top row is 200 - 9 = 191; with 100 rows it is 91.
    // Requests beyond that are cut to it, and 0 becomes 1, the first data row.
    EXPECT_EQ(grid->TopRow(), 191);
    grid->SetTopRow(0);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->SetRowCount(100);
    grid->SetTopRow(95);
    EXPECT_EQ(grid->TopRow(), 91);
    // Grid row 30 is model row 29, the number that rowAt returns.
    grid->SetTopRow(30);
    // The first data row shown lies right under the header.
    EXPECT_EQ(grid->rowAt(0), 29);
}

TEST_F(Grid, DrawsTheHeaderOnLimeAndTheDataCellsOnMoneyGreen) {
    const QImage shot = grid->grab().toImage();
    const QPoint header = grid->horizontalHeader()->mapTo(grid, QPoint(20, 3));
    EXPECT_EQ(shot.pixelColor(header), toQColor(clLime));
    // Model row 4 is grid row 5. No text is set in it, so the pixel read is pure background.
    const QRect cell = grid->visualRect(grid->model()->index(4, 1));
    const QPoint data = grid->viewport()->mapTo(grid, cell.topLeft() + QPoint(22, 2));
    EXPECT_EQ(shot.pixelColor(data), toQColor(clMoneyGreen));
}

} // namespace
