#include "resources.h"

// The resources live in a static library: register them before the first use.
static void registerPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace resources {

QImage bitmap(const QString& name) {
    registerPictures();
    return QImage(QStringLiteral(":/bitmaps/") + name, "BMP");
}

QIcon windowIcon() {
    registerPictures();
    return QIcon(QStringLiteral(":/icons/window"));
}

QIcon applicationIcon() {
    registerPictures();
    return QIcon(QStringLiteral(":/icons/MAINICON"));
}

} // namespace resources
