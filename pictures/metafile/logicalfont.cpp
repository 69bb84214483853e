/*
 * Builds a Qt font from a logical font: drawingFamily chooses the family, and the pitch and family
 * bits become a style hint.
 */
#include "logicalfont.h"

namespace pictures {
namespace {

// LOGFONT's pitch and family: the family in the high nibble, the pitch in the
// low bits.
constexpr int familyMask = 0xF0;
constexpr int ffRoman = 0x10;
constexpr int ffSwiss = 0x20;
constexpr int ffModern = 0x30;
constexpr int ffScript = 0x40;
constexpr int ffDecorative = 0x50;
constexpr int fixedPitch = 0x01;

QFont::StyleHint styleHintOf(int pitchAndFamily) {
    switch (pitchAndFamily & familyMask) {
    case ffRoman:
        return QFont::Serif;
    case ffSwiss:
        return QFont::SansSerif;
    case ffModern:
        return QFont::Monospace;
    case ffScript:
        return QFont::Cursive;
    case ffDecorative:
        return QFont::Decorative;
    default:
        // The pitch decides only when no listed family matched: 0x01 gives Monospace, but 0x21 has
        // already returned SansSerif.
        return (pitchAndFamily & fixedPitch) ? QFont::Monospace : QFont::AnyStyle;
    }
}

} // namespace

QFont logicalFont(const LogicalFace& font, int pixelHeight) {
    QFont result(drawingFamily(font, pixelHeight));
    result.setStyleHint(styleHintOf(font.pitchAndFamily));
    // Qt ignores pixel sizes of zero or less, so pixelHeight must be positive.
    result.setPixelSize(pixelHeight);
    return result;
}

} // namespace pictures
