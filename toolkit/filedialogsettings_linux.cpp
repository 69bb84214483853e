#include "filedialogsettings.h"

#include <QSettings>

void withoutUserSettings(const std::function<void()>& work) {
    // A file below /dev/null can be neither created nor read, not even by root.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    work();
}
