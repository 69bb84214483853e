#pragma once

#include <QStyledItemDelegate>

// Draws the entries of the colour list as the style does, at the fixed entry
// height of the colour drop-down.
class ColorListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
