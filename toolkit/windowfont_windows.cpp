#include "windowfont.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <cmath>

namespace {

const QString layoutFace = QStringLiteral("Microsoft Sans Serif");
// The layout's own measure of its font: "Couleur marque:" is 77 pixels wide.
const QString measuredText = QStringLiteral("Couleur marque:");
constexpr int measuredWidth = 77;

} // namespace

// "MS Sans Serif", the face the layout was measured in, is a bitmap font whose
// 11-pixel size Qt cannot pick: it takes the next larger one. "Microsoft Sans
// Serif", its outline twin of the same design and widths, which every Windows
// since 2000 has, gives that size exactly and scales with the screen. Tahoma,
// the face of Windows' own dialogs, stands in where it is missing (the program
// makes sure it has it: pictures::addStandInFonts), narrowed to the widths of
// the layout's face, so that every text keeps the room the layout gives it.
QFont windowFont() {
    QFont font(layoutFace);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    if (!QFontDatabase::hasFamily(layoutFace)) {
        font.setFamily(QStringLiteral("Tahoma"));
        const int width = QFontMetrics(font).horizontalAdvance(measuredText);
        if (width > measuredWidth) {
            font.setStretch(int(std::floor(100.0 * measuredWidth / width)));
        }
    }
    return font;
}
