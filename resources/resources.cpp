#include "resources.h"

namespace resources {

QImage bitmap(const QString& name) {
    return QImage(QStringLiteral(":/bitmaps/") + name, "BMP");
}

QIcon windowIcon() {
    return QIcon(QStringLiteral(":/icons/window"));
}

QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/icons/MAINICON"));
}

} // namespace resources
