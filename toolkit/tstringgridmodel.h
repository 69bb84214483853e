#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPoint>
#include <QString>

// The cells of a string grid and the rows it shows. The store is not bounded by
// the row count; model row r is grid row r + 1, the header (grid row 0) being
// given as the horizontal header.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TStringGridModel(QObject* parent = nullptr);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    int gridRowCount() const { return rowCount_; }
    void setGridRowCount(int count);
    int gridColCount() const { return colCount_; }
    void setGridColCount(int count);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QHash<QPoint, QString> cells_;
    int rowCount_ = 5;
    int colCount_ = 5;
};
