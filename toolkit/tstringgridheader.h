#pragma once

#include <QHeaderView>

// The fixed header row of a string grid: its cells drawn on lime with black
// grid lines, like the data cells in size; it cannot be clicked or resized.
class TStringGridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit TStringGridHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
