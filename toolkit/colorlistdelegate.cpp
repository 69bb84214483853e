/*
 * Keeps the style's width for an entry and replaces its height with ColorListModel::rowHeight.
 */
#include "colorlistdelegate.h"

#include "colorlistmodel.h"

QSize ColorListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ColorListModel::rowHeight};
}
