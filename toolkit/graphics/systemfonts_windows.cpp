#include "systemfonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace graphics {
namespace {

// The window's face, and the one that stands in for it (windowfont.h).
const QString layoutFace = QStringLiteral("Microsoft Sans Serif");
const QString standInFace = QStringLiteral("Tahoma");
const QStringList standInFiles = {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")};

// Where the system keeps font files: its Fonts folder, and under wine, wine's
// own fonts folder. Debian's wine keeps its Tahoma there and does not list it:
// GDI's font mapper answers a request for Tahoma with another face, while
// Qt, which knows only the families the system lists, falls back on the first
// family it has, a serif one.
QStringList fontFolders() {
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    QString wineData = qEnvironmentVariable("WINEDATADIR"); // "\??\Z:\usr\share\wine"
    if (wineData.startsWith(QLatin1String("\\??\\"))) {
        wineData.remove(0, 4);
    }
    if (!wineData.isEmpty()) {
        folders << QDir::fromNativeSeparators(wineData) + QStringLiteral("/fonts");
    }
    return folders;
}

} // namespace

void chooseDrawingPlatform() {}

void addStandInFonts() {
    if (QFontDatabase::hasFamily(layoutFace) || QFontDatabase::hasFamily(standInFace)) {
        return;
    }
    for (const QString& folder : fontFolders()) {
        bool added = false;
        for (const QString& file : standInFiles) {
            const QString path = folder + QLatin1Char('/') + file;
            added |= QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
        }
        if (added) {
            return;
        }
    }
}

} // namespace graphics
