#include "resources.h"

#include "pictures/bitmap/bmpreader.h"
#include "pictures/icon/icoreader.h"

#include <QFile>
#include <QPixmap>

// The resources live in a static library: register them before the first use.
static void registerPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace {

// The pictures are read with the program's own readers: Qt's image reader
// would look through every image format plugin first, and a suffix-less icon
// name would bring up the MIME database, all of it at start-up.
QByteArray contents(const QString& path) {
    registerPictures();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QIcon icon(const QString& path) {
    return QIcon(QPixmap::fromImage(pictures::readIcon(contents(path)).pixels));
}

} // namespace

namespace resources {

QImage bitmap(const QString& name) {
    const QByteArray bytes = contents(QStringLiteral(":/bitmaps/") + name);
    return bytes.isEmpty() ? QImage() : pictures::readBitmap(bytes).pixels;
}

QIcon windowIcon() {
    return icon(QStringLiteral(":/icons/window"));
}

QIcon applicationIcon() {
    return icon(QStringLiteral(":/icons/MAINICON"));
}

} // namespace resources
