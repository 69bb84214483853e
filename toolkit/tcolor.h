#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// Colours as the window toolkit numbers them: 0x00BBGGRR for a fixed colour,
// clSystemColor plus an element index for a colour of the desktop theme.
using TColor = std::uint32_t;

inline constexpr TColor clSystemColor = 0xFF000000;

constexpr TColor rgbColor(int red, int green, int blue) {
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}

inline constexpr TColor clBlack = rgbColor(0, 0, 0);
inline constexpr TColor clMaroon = rgbColor(128, 0, 0);
inline constexpr TColor clGreen = rgbColor(0, 128, 0);
inline constexpr TColor clOlive = rgbColor(128, 128, 0);
inline constexpr TColor clNavy = rgbColor(0, 0, 128);
inline constexpr TColor clPurple = rgbColor(128, 0, 128);
inline constexpr TColor clTeal = rgbColor(0, 128, 128);
inline constexpr TColor clGray = rgbColor(128, 128, 128);
inline constexpr TColor clSilver = rgbColor(192, 192, 192);
inline constexpr TColor clRed = rgbColor(255, 0, 0);
inline constexpr TColor clLime = rgbColor(0, 255, 0);
inline constexpr TColor clYellow = rgbColor(255, 255, 0);
inline constexpr TColor clBlue = rgbColor(0, 0, 255);
inline constexpr TColor clFuchsia = rgbColor(255, 0, 255);
inline constexpr TColor clAqua = rgbColor(0, 255, 255);
inline constexpr TColor clWhite = rgbColor(255, 255, 255);
inline constexpr TColor clMoneyGreen = rgbColor(192, 220, 192);
inline constexpr TColor clSkyBlue = rgbColor(166, 202, 240);
inline constexpr TColor clCream = rgbColor(255, 251, 240);
inline constexpr TColor clMedGray = rgbColor(160, 160, 164);

// System colours: the element indices of the desktop's colour table.
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

// The colour to draw with now: system colours are looked up in the
// application palette at each call, so they follow a change of theme.
QColor toQColor(TColor color);

struct NamedColor {
    const char* ident;
    TColor color;
};

// The 50 named colours in the order the colour drop-down lists them: the 16
// standard colours, 4 further fixed colours, then the 30 system colours.
std::span<const NamedColor> namedColors();

// The identifier of a named colour ("clYellow"), or nothing for an unnamed one.
std::optional<QString> colorToIdent(TColor color);
std::optional<TColor> identToColor(const QString& ident);
