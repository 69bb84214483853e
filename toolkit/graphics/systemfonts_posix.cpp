#include "systemfonts.h"

#include <QByteArray>
#include <QtGlobal>

namespace graphics {

void chooseDrawingPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// fontconfig lists every font the system has.
void addStandInFonts() {}

} // namespace graphics
