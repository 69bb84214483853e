#include "colorlistmodel.h"

#include "tcolor.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
// A square of the colour in a black frame, so that light colours stand out.
// The same pixels serve the highlighted entry, which the style would tint.
QIcon swatch(TColor color) {
    QPixmap pixmap(ColorListModel::swatchSize, ColorListModel::swatchSize);
    pixmap.fill(toQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.end();
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    icon.addPixmap(pixmap, QIcon::Active);
    return icon;
}
} // namespace

int ColorListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(namedColors().size());
}

QVariant ColorListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const NamedColor& named = namedColors()[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(named.ident);
    case Qt::DecorationRole:
        return swatch(named.color);
    case Qt::UserRole:
        return QVariant::fromValue(named.color);
    default:
        return {};
    }
}
