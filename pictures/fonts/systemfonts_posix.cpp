#include "systemfonts.h"

#include <QByteArray>
#include <QtGlobal>

namespace pictures {

void chooseDrawingPlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

// fontconfig lists every font the system has.
void addStandInFonts() {}

// fontconfig maps a face it lacks to one of the kind the font's style hint
// names, and scales every face.
QString drawingFamily(const LogicalFace& font, int) {
    return font.face;
}

} // namespace pictures
