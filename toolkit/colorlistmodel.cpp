/*
 * Serves the namedColors() table through Qt's list model interface: rowCount() gives its length,
 * and data() picks the field that a role asks for.
 */
#include "colorlistmodel.h"

#include "colorswatchengine.h"
#include "tcolor.h"

#include <QIcon>

int ColorListModel::rowCount(const QModelIndex& parent) const {
    // Entries have no children, so a valid parent has no rows.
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
        // The QIcon takes ownership of the engine.
        return QIcon(new ColorSwatchEngine(named.color));
    case Qt::UserRole:
        return QVariant::fromValue(named.color);
    default:
        return {};
    }
}
