/*
 * Checks how colour values turn into QColor, and into identifiers and back. System colours are
 * resolved through the application palette, so the tests install palettes whose entries can be
 * told apart and compare what comes back. That palette is shared by the whole process; a guard on
 * the stack puts the former one back when a test ends. The last test goes through the list of
 * named colours in both directions.
 */
#include "tcolor.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

#include <set>

namespace {

// A palette in which every group and role has a colour of its own, derived
// from seed, so that a colour read back tells where it came from.
QPalette distinctPalette(int seed) {
    QPalette palette;
    int n = 0;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // The seed is the red channel and the running number n fills green and blue: with seed
            // 10, the sixth entry is (10, 0, 5).
            palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                             QColor(seed, n / 256, n % 256));
            ++n;
        }
    }
    return palette;
}

// Must be created before the palette is replaced; the destructor restores it even when a fatal
// assertion leaves the test early.
class PaletteGuard {
public:
    PaletteGuard() : saved_(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

bool isSystem(TColor color) {
    // Compared with the whole mask, so a value sharing only some of its bits is not taken for a
    // system colour.
    return (color & clSystemColor) == clSystemColor;
}

TEST(TColor, SystemColoursAreReadFromThePaletteAtEachCall) {
    PaletteGuard guard;
    // Two seeds catch a colour remembered from the first pass: its red would still be 10 when 20
    // is expected.
    for (const int seed : {10, 20}) {
        QApplication::setPalette(distinctPalette(seed));
        for (const NamedColor& named : namedColors()) {
            const QColor color = toQColor(named.color);
            if (isSystem(named.color)) {
                EXPECT_EQ(color.red(), seed) << named.ident;
            } else {
                EXPECT_NE(color.red(), seed) << named.ident << " is a fixed colour";
            }
        }
    }
}

// The elements whose counterpart in the palette is plain.
TEST(TColor, SystemColoursTakeTheRoleOfTheirElement) {
    PaletteGuard guard;
    const QPalette palette = distinctPalette(30);
    QApplication::setPalette(palette);
    const struct {
        TColor color;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clBtnHighlight, QPalette::Active, QPalette::Light},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
        {cl3DLight, QPalette::Active, QPalette::Midlight},
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clHighlightText, QPalette::Active, QPalette::HighlightedText},
        {clGrayText, QPalette::Disabled, QPalette::Text},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clInfoText, QPalette::Active, QPalette::ToolTipText},
        {clHotLight, QPalette::Active, QPalette::Link},
        {clActiveCaption, QPalette::Active, QPalette::Highlight},
        {clGradientActiveCaption, QPalette::Active, QPalette::Highlight},
        {clCaptionText, QPalette::Active, QPalette::HighlightedText},
        {clInactiveCaption, QPalette::Inactive, QPalette::Dark},
        {clGradientInactiveCaption, QPalette::Inactive, QPalette::Dark},
        {clInactiveCaptionText, QPalette::Inactive, QPalette::Window},
        {clInactiveBorder, QPalette::Inactive, QPalette::Window},
    };
    for (const auto& c : cases) {
        // The identifier is looked up only when the comparison fails; the dereference requires
        // that each colour in the table has one.
        EXPECT_EQ(toQColor(c.color), palette.color(c.group, c.role))
            << colorToIdent(c.color)->toStdString();
    }
}

// Qt's own palette repeats its active colours in the inactive group; an
// inactive caption must still look inactive there.
TEST(TColor, InactiveCaptionsDifferFromActiveOnesInQtsOwnPalette) {
    // A palette with distinct groups could not show this, as its active and inactive entries
    // differ anyway. Here the difference has to come from the roles, such as Dark against
    // Highlight.
    PaletteGuard guard;
    QApplication::setPalette(QApplication::style()->standardPalette());
    EXPECT_NE(toQColor(clInactiveCaption), toQColor(clActiveCaption));
    EXPECT_NE(toQColor(clGradientInactiveCaption), toQColor(clGradientActiveCaption));
    EXPECT_NE(toQColor(clInactiveCaptionText), toQColor(clCaptionText));
    // The text stays readable on its caption.
    EXPECT_NE(toQColor(clInactiveCaptionText), toQColor(clInactiveCaption));
}

TEST(TColor, IdentifiersNameTheFiftyColoursOnceEach) {
    ASSERT_EQ(namedColors().size(), 50u);
    // A set drops duplicates, so 50 entries at the end prove that no two names share a value.
    std::set<TColor> colors;
    for (const NamedColor& named : namedColors()) {
        const QString ident = QString::fromLatin1(named.ident);
        EXPECT_EQ(identToColor(ident), named.color) << named.ident;
        EXPECT_EQ(colorToIdent(named.color), ident);
        colors.insert(named.color);
    }
    EXPECT_EQ(colors.size(), 50u);
    // Both lookups return an empty optional for what the list does not name.
    EXPECT_FALSE(colorToIdent(rgbColor(1, 2, 3)).has_value());
    EXPECT_FALSE(identToColor("clNone").has_value());
}

} // namespace
