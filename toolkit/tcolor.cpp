#include "tcolor.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace {

constexpr std::array namedColorList{
    NamedColor{"clBlack", clBlack},
    NamedColor{"clMaroon", clMaroon},
    NamedColor{"clGreen", clGreen},
    NamedColor{"clOlive", clOlive},
    NamedColor{"clNavy", clNavy},
    NamedColor{"clPurple", clPurple},
    NamedColor{"clTeal", clTeal},
    NamedColor{"clGray", clGray},
    NamedColor{"clSilver", clSilver},
    NamedColor{"clRed", clRed},
    NamedColor{"clLime", clLime},
    NamedColor{"clYellow", clYellow},
    NamedColor{"clBlue", clBlue},
    NamedColor{"clFuchsia", clFuchsia},
    NamedColor{"clAqua", clAqua},
    NamedColor{"clWhite", clWhite},
    NamedColor{"clMoneyGreen", clMoneyGreen},
    NamedColor{"clSkyBlue", clSkyBlue},
    NamedColor{"clCream", clCream},
    NamedColor{"clMedGray", clMedGray},
    NamedColor{"clActiveBorder", clActiveBorder},
    NamedColor{"clActiveCaption", clActiveCaption},
    NamedColor{"clAppWorkSpace", clAppWorkSpace},
    NamedColor{"clBackground", clBackground},
    NamedColor{"clBtnFace", clBtnFace},
    NamedColor{"clBtnHighlight", clBtnHighlight},
    NamedColor{"clBtnShadow", clBtnShadow},
    NamedColor{"clBtnText", clBtnText},
    NamedColor{"clCaptionText", clCaptionText},
    NamedColor{"clGradientActiveCaption", clGradientActiveCaption},
    NamedColor{"clGradientInactiveCaption", clGradientInactiveCaption},
    NamedColor{"clGrayText", clGrayText},
    NamedColor{"clHighlight", clHighlight},
    NamedColor{"clHighlightText", clHighlightText},
    NamedColor{"clHotLight", clHotLight},
    NamedColor{"clInactiveBorder", clInactiveBorder},
    NamedColor{"clInactiveCaption", clInactiveCaption},
    NamedColor{"clInactiveCaptionText", clInactiveCaptionText},
    NamedColor{"clInfoBk", clInfoBk},
    NamedColor{"clInfoText", clInfoText},
    NamedColor{"clMenu", clMenu},
    NamedColor{"clMenuBar", clMenuBar},
    NamedColor{"clMenuHighlight", clMenuHighlight},
    NamedColor{"clMenuText", clMenuText},
    NamedColor{"clScrollBar", clScrollBar},
    NamedColor{"cl3DDkShadow", cl3DDkShadow},
    NamedColor{"cl3DLight", cl3DLight},
    NamedColor{"clWindow", clWindow},
    NamedColor{"clWindowFrame", clWindowFrame},
    NamedColor{"clWindowText", clWindowText},
};

struct PaletteSource {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Which palette entry stands for each desktop element, by element index.
// Where Qt's Windows theme fills a role from an element (button face, shadows,
// window, text, selection, tooltip), that role stands for the element here.
// Qt has no caption or desktop roles. Captions take the colours Qt's own
// title bars take off Windows: the selection colours while active; the dark
// shade, with the window colour for the text, while inactive, so that an
// inactive caption differs from an active one even where a theme's inactive
// group repeats the active one. The desktop and work space take the dark shade.
constexpr std::array<PaletteSource, 31> systemPalette{{
    /*  0 clScrollBar               */ {QPalette::Active, QPalette::Button},
    /*  1 clBackground              */ {QPalette::Active, QPalette::Dark},
    /*  2 clActiveCaption           */ {QPalette::Active, QPalette::Highlight},
    /*  3 clInactiveCaption         */ {QPalette::Inactive, QPalette::Dark},
    /*  4 clMenu                    */ {QPalette::Active, QPalette::Window},
    /*  5 clWindow                  */ {QPalette::Active, QPalette::Base},
    /*  6 clWindowFrame             */ {QPalette::Active, QPalette::Shadow},
    /*  7 clMenuText                */ {QPalette::Active, QPalette::WindowText},
    /*  8 clWindowText              */ {QPalette::Active, QPalette::Text},
    /*  9 clCaptionText             */ {QPalette::Active, QPalette::HighlightedText},
    /* 10 clActiveBorder            */ {QPalette::Active, QPalette::Window},
    /* 11 clInactiveBorder          */ {QPalette::Inactive, QPalette::Window},
    /* 12 clAppWorkSpace            */ {QPalette::Active, QPalette::Dark},
    /* 13 clHighlight               */ {QPalette::Active, QPalette::Highlight},
    /* 14 clHighlightText           */ {QPalette::Active, QPalette::HighlightedText},
    /* 15 clBtnFace                 */ {QPalette::Active, QPalette::Button},
    /* 16 clBtnShadow               */ {QPalette::Active, QPalette::Dark},
    /* 17 clGrayText                */ {QPalette::Disabled, QPalette::Text},
    /* 18 clBtnText                 */ {QPalette::Active, QPalette::ButtonText},
    /* 19 clInactiveCaptionText     */ {QPalette::Inactive, QPalette::Window},
    /* 20 clBtnHighlight            */ {QPalette::Active, QPalette::Light},
    /* 21 cl3DDkShadow              */ {QPalette::Active, QPalette::Shadow},
    /* 22 cl3DLight                 */ {QPalette::Active, QPalette::Midlight},
    /* 23 clInfoText                */ {QPalette::Active, QPalette::ToolTipText},
    /* 24 clInfoBk                  */ {QPalette::Active, QPalette::ToolTipBase},
    /* 25 (no element)              */ {QPalette::Active, QPalette::Window},
    /* 26 clHotLight                */ {QPalette::Active, QPalette::Link},
    /* 27 clGradientActiveCaption   */ {QPalette::Active, QPalette::Highlight},
    /* 28 clGradientInactiveCaption */ {QPalette::Inactive, QPalette::Dark},
    /* 29 clMenuHighlight           */ {QPalette::Active, QPalette::Highlight},
    /* 30 clMenuBar                 */ {QPalette::Active, QPalette::Window},
}};

} // namespace

std::span<const NamedColor> namedColors() {
    return namedColorList;
}

QColor toQColor(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        const TColor index = color & 0x00FFFFFF;
        const PaletteSource source =
            index < systemPalette.size() ? systemPalette[index] : systemPalette[25];
        return QApplication::palette().color(source.group, source.role);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

std::optional<QString> colorToIdent(TColor color) {
    for (const NamedColor& named : namedColorList) {
        if (named.color == color) {
            return QString::fromLatin1(named.ident);
        }
    }
    return std::nullopt;
}

std::optional<TColor> identToColor(const QString& ident) {
    for (const NamedColor& named : namedColorList) {
        if (ident == QLatin1String(named.ident)) {
            return named.color;
        }
    }
    return std::nullopt;
}
