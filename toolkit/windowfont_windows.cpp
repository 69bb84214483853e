#include "windowfont.h"

// "MS Sans Serif", the face the layout was measured in, is a bitmap font whose
// 11-pixel size Qt cannot pick: it takes the next larger one. "Microsoft Sans
// Serif", its outline twin of the same design and widths, which every Windows
// since 2000 has, gives that size exactly and scales with the screen. Tahoma,
// the face of Windows' own dialogs, stands in where it is missing.
QFont windowFont() {
    QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"));
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
