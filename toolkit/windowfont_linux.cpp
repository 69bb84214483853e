#include "windowfont.h"

// "MS Sans Serif" at 11 pixels is not found on this platform; Liberation Sans
// comes closest in width among the fonts shipped with the program's packages.
QFont windowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
