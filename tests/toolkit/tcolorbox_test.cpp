/*
 * Drives a colour combo box with keys, mouse clicks and direct calls, then checks the selection,
 * the change notifications and the pixels drawn. The fixture's OnChange handler stores the
 * selection at each notification, so a test can tell a user's step from a change made by the
 * program. Swatch colours in the closed box are read from a grabbed picture of the widget. Where a
 * test needs a known page size, it installs the Windows style with a limit of 8 entries.
 */
#include "colorlistmodel.h"
#include "messagebox.h"
#include "tcolorbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct FixedEntry {
    const char* ident;
    int red, green, blue;
};

// Rows 0 to 19 of the box, in this order. Other tests rely on it, with clRed in row 9 and clLime,
// clYellow and clBlue in rows 10 to 12.
const FixedEntry fixedEntries[] = {
    {"clBlack", 0, 0, 0},       {"clMaroon", 128, 0, 0},         {"clGreen", 0, 128, 0},
    {"clOlive", 128, 128, 0},   {"clNavy", 0, 0, 128},           {"clPurple", 128, 0, 128},
    {"clTeal", 0, 128, 128},    {"clGray", 128, 128, 128},       {"clSilver", 192, 192, 192},
    {"clRed", 255, 0, 0},       {"clLime", 0, 255, 0},           {"clYellow", 255, 255, 0},
    {"clBlue", 0, 0, 255},      {"clFuchsia", 255, 0, 255},      {"clAqua", 0, 255, 255},
    {"clWhite", 255, 255, 255}, {"clMoneyGreen", 192, 220, 192}, {"clSkyBlue", 166, 202, 240},
    {"clCream", 255, 251, 240}, {"clMedGray", 160, 160, 164},
};

// Rows 20 to 49. No channel values are given, since these colours come from the palette.
const char* const systemEntries[] = {
    "clActiveBorder",
    "clActiveCaption",
    "clAppWorkSpace",
    "clBackground",
    "clBtnFace",
    "clBtnHighlight",
    "clBtnShadow",
    "clBtnText",
    "clCaptionText",
    "clGradientActiveCaption",
    "clGradientInactiveCaption",
    "clGrayText",
    "clHighlight",
    "clHighlightText",
    "clHotLight",
    "clInactiveBorder",
    "clInactiveCaption",
    "clInactiveCaptionText",
    "clInfoBk",
    "clInfoText",
    "clMenu",
    "clMenuBar",
    "clMenuHighlight",
    "clMenuText",
    "clScrollBar",
    "cl3DDkShadow",
    "cl3DLight",
    "clWindow",
    "clWindowFrame",
    "clWindowText",
};

// Restores the application palette however a test ends.
class PaletteGuard {
public:
    PaletteGuard() : saved_(QApplication::palette()) {}
    ~PaletteGuard() { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

// The centre of the swatch drawn in the closed box, where the style puts the
// current item's icon: at the left of the edit field, vertically centred.
QPoint swatchCentre(const TColorBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = false;
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    // The icon's cell is its width plus 4 pixels, so an icon 16 wide has its centre 10 pixels from
    // the field's left edge.
    return {field.left() + (box.iconSize().width() + 4) / 2, field.center().y()};
}

QColor swatchColor(TColorBox& box) {
    // grab() paints the widget even if it is not shown. The point is in widget coordinates, which
    // match the image's pixels at a device pixel ratio of 1.
    return box.grab().toImage().pixelColor(swatchCentre(box));
}

class TColorBoxTest : public testing::Test {
protected:
    TColorBoxTest() {
        box.resize(103, 22);
        box.OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, &box);
            // Reading Selected() here also checks that the selection is updated before the handler
            // runs.
            changes.push_back(box.Selected());
        };
    }

    TColorBox box;
    std::vector<TColor> changes;
};

TEST_F(TColorBoxTest, ListsTheFiftyColoursInOrderWithTheirIdentifiers) {
    ASSERT_EQ(box.count(), 50);
    int row = 0;
    for (const FixedEntry& entry : fixedEntries) {
        EXPECT_EQ(box.itemText(row).toStdString(), entry.ident);
        const TColor color = box.itemData(row).value<TColor>();
        EXPECT_EQ(toQColor(color), QColor(entry.red, entry.green, entry.blue)) << entry.ident;
        ++row;
    }
    for (const char* ident : systemEntries) {
        EXPECT_EQ(box.itemText(row).toStdString(), ident);
        EXPECT_EQ(box.itemData(row).value<TColor>() & clSystemColor, clSystemColor) << ident;
        ++row;
    }
}

TEST_F(TColorBoxTest, StartsOnYellowWithAYellowSwatchAndNoChange) {
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Pending events are run so that a late change notification would be recorded too.
    QCoreApplication::processEvents();
    EXPECT_EQ(box.currentText(), "clYellow");
    EXPECT_EQ(box.Selected(), clYellow);
    EXPECT_EQ(swatchColor(box), QColor(255, 255, 0));
    EXPECT_TRUE(changes.empty());
}

TEST_F(TColorBoxTest, EachArrowKeyStepOnTheClosedBoxIsOneChange) {
    box.show();
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Up);
    QTest::keyClick(&box, Qt::Key_Up);
    // From clYellow in row 11: down to 12, up to 11, up to 10.
    EXPECT_EQ(changes, (std::vector<TColor>{clBlue, clYellow, clLime}));
    EXPECT_EQ(box.Selected(), clLime);
    EXPECT_EQ(swatchColor(box), QColor(0, 255, 0));
}

TEST_F(TColorBoxTest, NoStepBeyondTheEndsAndNoChangeForIt) {
    box.SetSelected(clBlack);
    box.show();
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(box.Selected(), clBlack);
}

// The whole entries the dropped-down list shows.
int entriesShown(TColorBox& box) {
    box.showPopup();
    QAbstractItemView* list = box.view();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Whole division leaves out a row cut off at the bottom: a viewport 8.5 rows high counts as 8.
    // The height is read while the list is open, after the wait has let it be laid out.
    const int shown = list->viewport()->height() / ColorListModel::rowHeight;
    box.hidePopup();
    return shown;
}

TEST_F(TColorBoxTest, CountsTheEntriesTheDropDownShows) {
    // Qt's own style shows as many entries as there is room for where the list
    // drops, which is known once it has dropped.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const int shown = entriesShown(box);
    EXPECT_GT(shown, 8);
    EXPECT_EQ(box.DropDownCount(), shown);

    // The Windows style keeps to the box's limit, known before it drops.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    TColorBox limited;
    limited.setStyle(windows.get());
    limited.setMaxVisibleItems(8);
    limited.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&limited));
    EXPECT_EQ(limited.DropDownCount(), 8);
    EXPECT_EQ(entriesShown(limited), 8);
    EXPECT_EQ(limited.DropDownCount(), 8);
}

TEST_F(TColorBoxTest, PageKeysMoveByTheEntriesTheDropDownShows) {
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    box.setStyle(windows.get());
    box.setMaxVisibleItems(8);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_EQ(box.DropDownCount(), 8);
    // A page is 8 rows, cut at the ends: 45 + 8 = 53 stops at 49, and 3 - 8 = -5 stops at 0.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } steps[] = {
        {0, Qt::Key_PageDown, 8},   {8, Qt::Key_PageDown, 16}, {16, Qt::Key_PageUp, 8},
        {45, Qt::Key_PageDown, 49}, {3, Qt::Key_PageUp, 0},    {49, Qt::Key_PageDown, 49},
        {0, Qt::Key_PageUp, 0},
    };
    for (const auto& step : steps) {
        // Positions in namedColors() serve as rows here, which holds because the box lists the
        // colours in the same order.
        box.SetSelected(namedColors()[step.from].color);
        // Drops what the previous step recorded; SetSelected() itself adds nothing.
        changes.clear();
        QTest::keyClick(&box, step.key);
        const TColor reached = namedColors()[step.to].color;
        EXPECT_EQ(box.Selected(), reached) << step.from << " " << step.to;
        // One change for a move, none at an end.
        EXPECT_EQ(changes,
                  step.from == step.to ? std::vector<TColor>{} : std::vector<TColor>{reached});
    }
    EXPECT_EQ(swatchColor(box), toQColor(box.Selected()));
}

TEST_F(TColorBoxTest, APickInTheDroppedListIsAChange) {
    box.show();
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex red = list->model()->index(9, 0);
    // entriesShown() divides by rowHeight, so the rows must really have that height.
    EXPECT_EQ(list->visualRect(red).height(), ColorListModel::rowHeight);

    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(red).center());

    EXPECT_EQ(changes, std::vector<TColor>{clRed});
    EXPECT_EQ(box.Selected(), clRed);
    EXPECT_EQ(swatchColor(box), QColor(255, 0, 0));
}

// Counts exact matches only: a swatch blended with the highlight colour would add nothing.
int pixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == color;
        }
    }
    return count;
}

TEST_F(TColorBoxTest, TheHighlightedEntryShowsItsSwatchUntinted) {
    box.show();
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // The list opens with the current entry highlighted, here clYellow, so its swatch is the one
    // under test.
    ASSERT_EQ(list->currentIndex().row(), box.currentIndex());
    const QImage shown = list->viewport()->grab().toImage();
    // The inside of the yellow swatch, within its one-pixel frame.
    const int inside = (ColorListModel::swatchSize - 2) * (ColorListModel::swatchSize - 2);
    EXPECT_GE(pixelsOf(shown, QColor(255, 255, 0)), inside);
    box.hidePopup();
}

TEST_F(TColorBoxTest, SettingTheSelectionFromTheProgramIsNoChange) {
    box.SetSelected(clRed);
    box.SetSelected(clBtnFace);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(box.Selected(), clBtnFace);
    // A colour without an entry leaves the selection alone.
    box.SetSelected(rgbColor(1, 2, 3));
    EXPECT_EQ(box.Selected(), clBtnFace);
}

TEST_F(TColorBoxTest, ASystemColourSwatchFollowsThePalette) {
    PaletteGuard guard;
    box.SetSelected(clBtnFace);
    const QModelIndex btnFace = box.model()->index(box.currentIndex(), 0);

    // The second colour reveals a swatch kept from the first. The icon from the model and the
    // painted closed box are checked separately, as either could be stale alone.
    for (const QColor face : {QColor(12, 34, 56), QColor(200, 10, 90)}) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, face);
        QApplication::setPalette(palette);
        const QPixmap listSwatch =
            btnFace.data(Qt::DecorationRole)
                .value<QIcon>()
                .pixmap(ColorListModel::swatchSize, ColorListModel::swatchSize);
        // The centre is read because the swatch has a frame at its edge.
        EXPECT_EQ(listSwatch.toImage().pixelColor(listSwatch.rect().center()), face);
        EXPECT_EQ(swatchColor(box), face);
    }
}

TEST_F(TColorBoxTest, AnErrorInTheHandlerIsReported) {
    std::vector<MessageBoxRequest> shown;
    // The hook records each request and answers Ok, so nobody has to press a button.
    const MessageBoxHook previous = setMessageBoxHook([&](const MessageBoxRequest& request) {
        shown.push_back(request);
        return MessageResult::Ok;
    });
    // Replaces the fixture's recorder, so changes stays empty in this test.
    box.OnChange = [](TObject*) { throw std::runtime_error("Couleur refusée"); };
    box.show();
    QTest::keyClick(&box, Qt::Key_Down);
    // Put back before the assertions: a fatal one would return and leave the hook referring to the
    // destroyed vector.
    setMessageBoxHook(previous);

    ASSERT_EQ(shown.size(), 1u);
    // The report closes the exception's text with a full stop. Further down, the step to clBlue
    // stands although the handler failed.
    EXPECT_EQ(shown[0].text, "Couleur refusée.");
    EXPECT_EQ(shown[0].icon, MessageIcon::Stop);
    EXPECT_EQ(box.Selected(), clBlue);
}

} // namespace
