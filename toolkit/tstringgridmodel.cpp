/*
 * Keeps grid text in a sparse hash keyed by column and row, and presents it to Qt views with grid
 * row 0 as the horizontal header. Writes go through setCell, which stores first and then signals
 * only what is on show. The two count setters change the visible extent alone, so text outside it
 * survives shrinking and reappears on growth.
 */
#include "tstringgridmodel.h"

#include "tcolor.h"

#include <algorithm>

TStringGridModel::TStringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

QString TStringGridModel::cell(int col, int row) const {
    return cells_.value(QPoint(col, row));
}

void TStringGridModel::setCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0) {
        return;
    }
    // An absent key already reads back as an empty string, so blank cells need no entry.
    if (text.isEmpty()) {
        cells_.remove(QPoint(col, row));
    } else {
        cells_.insert(QPoint(col, row), text);
    }
    if (col >= colCount_) {
        return;
    }
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else if (row < rowCount_) {
        const QModelIndex shown = index(row - 1, col);
        emit dataChanged(shown, shown, {Qt::DisplayRole});
    }
}

void TStringGridModel::setGridRowCount(int count) {
    // Grid row 0 must remain, or rowCount would return a negative number.
    count = std::max(count, 1);
    if (count > rowCount_) {
        // Bounds are inclusive model rows, one below grid rows: growing from 5 to 7 inserts 4 to
        // 5.
        beginInsertRows({}, rowCount_ - 1, count - 2);
        rowCount_ = count;
        endInsertRows();
    } else if (count < rowCount_) {
        beginRemoveRows({}, count - 1, rowCount_ - 2);
        rowCount_ = count;
        endRemoveRows();
    }
}

void TStringGridModel::setGridColCount(int count) {
    count = std::max(count, 1);
    if (count > colCount_) {
        beginInsertColumns({}, colCount_, count - 1);
        colCount_ = count;
        endInsertColumns();
    } else if (count < colCount_) {
        // Columns have no header offset: shrinking from 5 to 3 removes 3 to 4.
        beginRemoveColumns({}, count, colCount_ - 1);
        colCount_ = count;
        endRemoveColumns();
    }
}

int TStringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowCount_ - 1;
}

int TStringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : colCount_;
}

QVariant TStringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.column(), index.row() + 1);
    case Qt::BackgroundRole:
        return toQColor(clMoneyGreen);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return cell(section, 0);
    }
    return {};
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
