#pragma once

#include "events.h"

#include <QTableView>

class TStringGridModel;

// A grid of text cells with one fixed header row (row 0) that stays in view and
// cannot be selected. Cells are stored apart from the displayed rows: a cell may
// be written in any row, also at or beyond RowCount, and reads back; only rows
// below RowCount are shown. The user selects cells with the mouse or the arrow
// keys and cannot edit them. Rows and columns are numbered as the user sees
// them, the header being row 0.
class TStringGrid : public QTableView {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    // Lowering it moves a current row beyond it to the new last row; the cells
    // of the rows taken out keep their texts. At least the header row remains.
    void SetRowCount(int count);
    int FixedRows() const { return 1; }

    int DefaultColWidth() const { return colWidth_; }
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);

    // The first data row shown under the header; kept between 1 and
    // RowCount - VisibleRowCount.
    int TopRow() const;
    void SetTopRow(int row);
    // Data rows wholly in view (a row's bottom grid line may be cut off).
    int VisibleRowCount() const;

    // The current cell. Row is never 0; it is 1 at start.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);

    // Fired when a mouse selection ends over the data cells (on the release),
    // when a key moves the current cell, and for each wheel step, which moves
    // the current row by one. Changes made by the program fire nothing.
    TNotifyEvent OnClick;

    void keyboardSearch(const QString& search) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void updateGeometries() override;

private:
    void applySizes();
    void fitVerticalRange();
    void moveCurrent(int row, int col);
    void fireClick();

    TStringGridModel* model_;
    int colWidth_ = 64;
    int rowHeight_ = 24;
    bool selecting_ = false;
    int wheelRemainder_ = 0;
};
