#include "filedialogsettings.h"

#include <QSettings>

void storeNoFileDialogSettings() {
    // A file below /dev/null can be neither created nor read, not even by root.
    // Windows keeps native settings in the registry, where no path applies.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}
