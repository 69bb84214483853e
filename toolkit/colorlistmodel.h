#pragma once

#include <QAbstractListModel>

// The named colours as rows of a list: the identifier as text, a swatch as
// decoration, the TColor under Qt::UserRole. The swatch is drawn each time it is
// shown, so a system colour shows the palette of the moment it is drawn.
class ColorListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Height of one entry of the list, in pixels.
    static constexpr int rowHeight = 16;
    static constexpr int swatchSize = 12;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
};
