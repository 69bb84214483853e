/*
 * Shows a text grid on a Qt table view whose rows are numbered from the header. The header is row
 * 0 and is drawn by the horizontal header, so grid row 1 is row 0 of the view's model; Row, TopRow
 * and moveCurrent convert between the two. Program changes of the current cell go through
 * moveCurrent and fire nothing, while the mouse, key and wheel handlers call fireClick after the
 * cell has changed. The vertical scroll range is the grid's own and is set again whenever sizes or
 * the row count change.
 */
#include "tstringgrid.h"

#include "errorreport.h"
#include "tstringgridheader.h"
#include "tstringgridmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {
// The angle of one wheel step, in eighths of a degree.
constexpr int wheelStep = 120;

// The toolkit's scroll bar is at least 16 pixels wide; narrower styles would
// bring the fourth column partly into view.
class WideScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    QSize sizeHint() const override {
        const QSize hint = QScrollBar::sizeHint();
        return {std::max(hint.width(), 16), hint.height()};
    }
};
} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TStringGridModel(this)) {
    setHorizontalHeader(new TStringGridHeader(this));
    setVerticalScrollBar(new WideScrollBar(Qt::Vertical, this));
    // Hidden before the model comes, so that no row number is ever measured.
    verticalHeader()->hide();
    setModel(model_);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    applySizes();
    moveCurrent(1, 0);
}

QString TStringGrid::Cells(int col, int row) const {
    return model_->cell(col, row);
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    model_->setCell(col, row, text);
}

int TStringGrid::ColCount() const {
    return model_->gridColCount();
}

void TStringGrid::SetColCount(int count) {
    // Read before the change, since the current index may not survive the loss of its column.
    const int col = Col();
    model_->setGridColCount(count);
    if (col >= model_->gridColCount()) {
        moveCurrent(Row(), model_->gridColCount() - 1);
    }
}

int TStringGrid::RowCount() const {
    return model_->gridRowCount();
}

// With row 9 current, a count of 5 leaves data rows 1 to 4 and makes row 4 current. The test uses
// the model's count, not the argument, so it follows what the model really holds. The scroll range
// depends on the count and is refitted last.
void TStringGrid::SetRowCount(int count) {
    const int row = Row();
    const int col = Col();
    model_->setGridRowCount(count);
    if (row >= model_->gridRowCount()) {
        moveCurrent(model_->gridRowCount() - 1, col);
    }
    fitVerticalRange();
}

void TStringGrid::SetDefaultColWidth(int width) {
    colWidth_ = std::max(width, 0);
    applySizes();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    rowHeight_ = std::max(height, 0);
    applySizes();
}

// Sizes exclude the 1-pixel grid line that follows each cell, as in the toolkit.
void TStringGrid::applySizes() {
    horizontalHeader()->setDefaultSectionSize(colWidth_ + 1);
    horizontalHeader()->setFixedHeight(rowHeight_ + 1);
    verticalHeader()->setDefaultSectionSize(rowHeight_ + 1);
    fitVerticalRange();
}

// The view scrolls per item, so the bar's value is the number of data rows scrolled away; 0 means
// row 1 is on top.
int TStringGrid::TopRow() const {
    return verticalScrollBar()->value() + 1;
}

void TStringGrid::SetTopRow(int row) {
    // setValue clamps to the bar's present range, so an outdated range could stop short of the
    // wanted row.
    fitVerticalRange();
    verticalScrollBar()->setValue(row - 1);
}

// A row counts as in view when only its bottom grid line is cut off.
int TStringGrid::VisibleRowCount() const {
    const int pitch = rowHeight_ + 1;
    const int available = height() - 2 * frameWidth() - pitch;
    if (pitch <= 0 || available <= 0) {
        return 0;
    }
    // The added 1 forgives a missing grid line. At a row height of 24 the pitch is 25: 124 pixels
    // below the header hold (124 + 1) / 25 = 5 rows, but 123 hold only 4.
    return (available + 1) / pitch;
}

// A RowCount of 20 with 5 rows in view gives 19 data rows and a range of 0 to 14, so the last top
// row is 15. Counting at least one row as visible keeps the page step above 0 in a grid too low to
// show any.
void TStringGrid::fitVerticalRange() {
    const int dataRows = model_->gridRowCount() - 1;
    const int visible = std::max(VisibleRowCount(), 1);
    verticalScrollBar()->setRange(0, std::max(dataRows - visible, 0));
    verticalScrollBar()->setPageStep(visible);
}

// Qt sets its own scroll range in the base call, so the grid's range has to be put back after it.
void TStringGrid::updateGeometries() {
    QTableView::updateGeometries();
    fitVerticalRange();
}

int TStringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TStringGrid::SetRow(int row) {
    moveCurrent(row, Col());
}

int TStringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void TStringGrid::SetCol(int col) {
    moveCurrent(Row(), col);
}

void TStringGrid::moveCurrent(int row, int col) {
    const int lastRow = model_->gridRowCount() - 1;
    // Without data rows there is nothing to select, and std::clamp must not get an upper bound
    // below the lower one.
    if (lastRow < 1) {
        return;
    }
    row = std::clamp(row, 1, lastRow);
    col = std::clamp(col, 0, model_->gridColCount() - 1);
    const QModelIndex target = model_->index(row - 1, col);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

void TStringGrid::fireClick() {
    if (OnClick) {
        runHandler([this] { OnClick(this); });
    }
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press off the cells does not reach the base class, so the selection stays as it is and the
    // matching release fires nothing.
    selecting_ = indexAt(event->position().toPoint()).isValid();
    if (selecting_) {
        QTableView::mousePressEvent(event);
    }
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // A drag that did not start on a cell is dropped here, so it cannot begin selecting on its
    // way; moves with no button held still pass.
    if (selecting_ || event->buttons() == Qt::NoButton) {
        QTableView::mouseMoveEvent(event);
    }
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !selecting_) {
        return;
    }
    QTableView::mouseReleaseEvent(event);
    // Cleared before the handler runs, so that a handler with an event loop of its own does not
    // find the grid still selecting.
    selecting_ = false;
    fireClick();
}

// Qt sends this in place of the second press. Treating it as a press lets the second release fire
// too, so a double click on a cell runs OnClick twice.
void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // A key that leaves the current cell in place, such as an arrow at the grid's edge, fires
    // nothing.
    if (currentIndex() != before) {
        fireClick();
    }
}

// Typing does not jump to a cell whose text starts with the typed letters.
void TStringGrid::keyboardSearch(const QString&) {}

void TStringGrid::wheelEvent(QWheelEvent* event) {
    event->accept();
    // Fine-grained wheels send parts of a step, which add up here: three turns of 50 make 150,
    // which moves one row and leaves 30. A positive angle means up, hence the step of -1.
    wheelRemainder_ += event->angleDelta().y();
    while (std::abs(wheelRemainder_) >= wheelStep) {
        const int step = wheelRemainder_ > 0 ? -1 : 1;
        wheelRemainder_ += step * wheelStep;
        // Read again for each step, because the handler may have moved the current cell or changed
        // the row count.
        const int row = Row();
        const int next = row + step;
        if (next < 1 || next > model_->gridRowCount() - 1) {
            // The step has already been taken off the remainder, so turning on at the first or
            // last row stores up nothing to undo when the wheel turns back.
            continue;
        }
        moveCurrent(next, Col());
        fireClick();
    }
}
