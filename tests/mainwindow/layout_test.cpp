// The window as it stands after start: places, sizes, kinds and settings of the
// controls, focus order, resizing and the logo.
#include "windowdriver.h"

#include "cursors.h"
#include "measurementlimits.h"
#include "pictures/picture.h"
#include "resources.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tgroupbox.h"
#include "timage.h"
#include "tlabel.h"
#include "tscrollbox.h"
#include "tshape.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "tstringgrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the layout table. The kind is held as a predicate because a table row cannot hold a
// type; this lets one loop check controls of different classes.
struct Placement {
    const char* name;
    const char* parent; // "window" for the client area
    QRect geometry;     // left, top in the parent; view coordinates inside box
    std::function<bool(QObject*)> isKind;
};

// Returns a test to run later, so the table can name a class before any control is looked up. The
// dynamic_cast also accepts classes derived from Kind and answers false for a null pointer.
template <class Kind> std::function<bool(QObject*)> kind() {
    return [](QObject* control) { return dynamic_cast<Kind*>(control) != nullptr; };
}

// The geometry of a control as the layout gives it: shapes by their own
// bounds, every other control by its widget geometry.
QRect placeOf(QWidget* control) {
    if (auto* shape = dynamic_cast<TShape*>(control)) {
        return {shape->Left(), shape->Top(), shape->Width(), shape->Height()};
    }
    return control->geometry();
}

// Names the parent the way the table does. The client area and the form itself both count as the
// window, so a control passes whether it hangs on the one or the other.
QString parentName(TForm1& form, QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (parent == form.ClientArea()) {
        return QStringLiteral("window");
    }
    // The Qt parent of a control in a scroll box is an inner widget, not the box, so the box is
    // looked up through that widget.
    if (TScrollBox* box = TScrollBox::holding(parent)) {
        return box->objectName();
    }
    return parent == &form ? QStringLiteral("window") : parent->objectName();
}

class LayoutTest : public testing::Test {
protected:
    // Must stay declared before form: members are built in this order, and the reference is taken
    // from the finished window.
    WindowDriver window;
    TForm1& form = window.form();
};

TEST_F(LayoutTest, WindowStandsAtItsPlaceWithItsCaptionAndClientArea) {
    EXPECT_EQ(form.Caption(), QStringLiteral("Mesures de longueurs"));
    // The place is the outer corner; the size that of the client area.
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(198, 107));
    EXPECT_EQ(form.size(), QSize(792, 549));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Scopelune"));
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    EXPECT_EQ(form.palette().color(QPalette::Window), toQColor(clBtnFace));
    // A sizeable border with system menu, minimise and maximise boxes, and no size limits.
    EXPECT_TRUE(
        form.windowFlags().testFlags(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(form.minimumSize(), QSize(0, 0));
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(LayoutTest, EveryControlHasItsKindParentPlaceAndSize) {
    // Measured at run time because the label's expected size depends on the font in use.
    const QFontMetrics metrics(form.Label1->font());
    const Placement table[] = {
        {"box", "window", {0, 1, 650, 516}, kind<TScrollBox>()},
        {"pic", "box", {0, 0, pictures::visibleLimit, pictures::visibleLimit}, kind<TImage>()},
        {"cercle", "box", {625, 371, 10, 10}, kind<TShape>()},
        {"rectsel", "box", {579, 489, 26, 7}, kind<TShape>()},
        {"GroupBox1", "window", {654, 0, 132, 517}, kind<TGroupBox>()},
        {"Button1", "GroupBox1", {10, 12, 110, 25}, kind<TButton>()},
        // Sized to its text in the window's font.
        {"Label1",
         "GroupBox1",
         {19, 38, metrics.horizontalAdvance(QStringLiteral("Couleur marque:")), metrics.height()},
         kind<TLabel>()},
        {"refmark", "GroupBox1", {104, 40, 8, 8}, kind<TShape>()},
        {"colbox", "GroupBox1", {13, 52, 103, 22}, kind<TColorBox>()},
        {"gril", "GroupBox1", {15, 78, 98, 253}, kind<TStringGrid>()},
        {"comsupp", "GroupBox1", {19, 334, 88, 47}, kind<TButton>()},
        {"cometalon", "GroupBox1", {20, 387, 88, 31}, kind<TSpeedButton>()},
        {"Button2", "GroupBox1", {10, 436, 110, 25}, kind<TButton>()},
        {"Image1", "GroupBox1", {43, 466, 45, 45}, kind<TImage>()},
        {"bar", "window", {0, 530, 792, 19}, kind<TStatusBar>()},
    };
    // A missing control ends the whole test, since the checks after it need the pointer. A wrong
    // kind, parent or place is reported under the control's name and the loop goes on.
    for (const Placement& row : table) {
        SCOPED_TRACE(row.name);
        auto* control = window.control<QWidget>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(row.isKind(control));
        EXPECT_EQ(parentName(form, control), QLatin1String(row.parent));
        EXPECT_EQ(placeOf(control), row.geometry);
    }
}

TEST_F(LayoutTest, ControlsHaveTheirSettings) {
    EXPECT_EQ(form.Button1->Caption(), QStringLiteral("Ouvrir image"));
    EXPECT_EQ(form.Button2->Caption(), QStringLiteral("Passer à XL"));
    EXPECT_EQ(form.Label1->Caption(), QStringLiteral("Couleur marque:"));
    EXPECT_EQ(form.cometalon->text(), QStringLiteral("Etalonnage"));
    EXPECT_TRUE(form.comsupp->WordWrap());

    EXPECT_EQ(form.pic->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form.Image1->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_EQ(form.cercle->Shape(), stCircle);
    EXPECT_EQ(form.cercle->Pen().Color, clLime);
    EXPECT_EQ(form.cercle->Pen().Style, psSolid);
    EXPECT_EQ(form.cercle->Pen().Width, 1);
    EXPECT_EQ(form.cercle->Brush().Style, bsClear);
    EXPECT_EQ(form.rectsel->Shape(), stRectangle);
    EXPECT_EQ(form.rectsel->Pen().Color, clYellow);
    EXPECT_EQ(form.rectsel->Pen().Style, psDot);
    EXPECT_EQ(form.rectsel->Pen().Width, 1);
    EXPECT_EQ(form.rectsel->Brush().Style, bsClear);
    EXPECT_EQ(form.refmark->Shape(), stCircle);

    EXPECT_EQ(form.gril->ColCount(), 4);
    // A header and a row for each possible measurement.
    EXPECT_EQ(form.gril->RowCount(), measure::initialRowCount);
    EXPECT_EQ(form.gril->DefaultColWidth(), 25);
    EXPECT_EQ(form.gril->DefaultRowHeight(), 24);
    EXPECT_EQ(form.gril->VisibleRowCount(), 9);

    ASSERT_EQ(form.bar->PanelCount(), 3);
    EXPECT_EQ(form.bar->panelRect(0).width(), 100);
    EXPECT_EQ(form.bar->panelRect(1).width(), 400);
    EXPECT_EQ(form.bar->panelRect(2).left(), 500);
    // QRect::right() is left + width - 1, so on a bar 792 wide the last panel ends at 791 and
    // fills the 292 pixels the first two leave.
    EXPECT_EQ(form.bar->panelRect(2).right(), form.bar->width() - 1);
}

TEST_F(LayoutTest, TheViewStacksPictureCircleRubberBandThenMarkers) {
    window.drag({10, 10}, {20, 20});
    window.drag({30, 30}, {40, 40});
    // Listed from bottom to top: Qt paints sibling widgets in the order of their parent's child
    // list, so a later entry covers an earlier one.
    std::vector<QObject*> expected{form.pic, form.cercle, form.rectsel};
    for (TShape* marker : window.markers()) {
        expected.push_back(marker);
    }
    // Three fixed controls and one marker for each of the two drags.
    ASSERT_EQ(expected.size(), 5u);
    std::vector<QObject*> stacked;
    for (QObject* child : form.box->content()->children()) {
        // Children that are not widgets have no place in the stacking.
        if (child->isWidgetType()) {
            stacked.push_back(child);
        }
    }
    EXPECT_EQ(stacked, expected);
}

TEST_F(LayoutTest, TabGoesThroughButtonsTableDeleteButtonAndColourChooser) {
    // Keyboard focus needs an active window, so the test stops here if the form does not become
    // active.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto tabOrder = [&] {
        form.Button1->setFocus();
        QStringList order{QApplication::focusWidget()->objectName()};
        // Five steps after the start give six names, one more than the longer ring of five
        // controls, so the return to Button1 shows in both runs. The key goes to whichever control
        // has the focus at that step.
        for (int step = 0; step < 5; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        return order;
    };
    EXPECT_EQ(tabOrder(),
              QStringList({"Button1", "Button2", "gril", "colbox", "Button1", "Button2"}));
    // Tab passes over the delete button while it is hidden; once shown, it takes its turn between
    // the table and the colour box.
    form.comsupp->show();
    EXPECT_EQ(tabOrder(),
              QStringList({"Button1", "Button2", "gril", "comsupp", "colbox", "Button1"}));
}

TEST_F(LayoutTest, ViewSidePanelStatusBarAndToggleTakeNoFocus) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.box, form.GroupBox1, form.bar, form.cometalon, form.pic, form.Image1}) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(LayoutTest, EnlargingKeepsTheViewsMarginsAndMovesTheSidePanel) {
    form.resize(792 + 100, 549 + 50);
    // Waits, because the new layout may come after resize returns, and the checks below rely on
    // it. The view grows by the full 100 by 50, from 650 by 516.
    QTRY_COMPARE(form.box->size(), QSize(750, 566));
    EXPECT_EQ(form.box->pos(), QPoint(0, 1));
    // Shifted right by the added 100, from 654 to 754, with its size unchanged.
    EXPECT_EQ(form.GroupBox1->geometry(), QRect(754, 0, 132, 517));
    EXPECT_EQ(form.bar->geometry(), QRect(0, 580, 892, 19));
    EXPECT_EQ(form.bar->panelRect(0).width(), 100);
    EXPECT_EQ(form.bar->panelRect(1).width(), 400);
    // The last panel alone takes up the added width: 292 before, 392 now.
    EXPECT_EQ(form.bar->panelRect(2).width(), 892 - 500);
}

TEST_F(LayoutTest, ShortWindowScrollsViewAndSidePanelButNotTheStatusBar) {
    // Only direct children are searched, so a scroll area nested deeper in the form cannot be
    // found by mistake.
    auto* scroller = form.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroller, nullptr);

    // The limiting height: 517 for the side panel and 19 for the status bar fit exactly, so no
    // scroll bar is needed yet.
    form.resize(792, 536);
    QTRY_COMPARE(form.bar->geometry(), QRect(0, 517, 792, 19));
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

    // Only 481 rows are now left above the status bar for a panel 517 high, so 36 rows must be
    // scrolled.
    form.resize(792, 500);
    QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
    EXPECT_EQ(form.bar->geometry().bottom(), 499);
    // The view keeps its distance to the bottom of the visible client area.
    EXPECT_EQ(form.box->height(), 500 - 33);
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    // The foot of the side panel is then in view, just above the status bar.
    const QPoint foot = form.GroupBox1->mapTo(&form, QPoint(0, form.GroupBox1->height()));
    // The panel's height used as a y coordinate lies one row past its last row, so it equals the
    // top of the bar, 481, when the two touch.
    EXPECT_EQ(foot.y(), form.bar->geometry().top());
    EXPECT_EQ(form.GroupBox1->size(), QSize(132, 517));
}

TEST_F(LayoutTest, LogoShowsTheLeft45ColumnsOfItsBitmap) {
    const QImage bitmap = resources::bitmap(QStringLiteral("vantel"));
    ASSERT_EQ(bitmap.size(), QSize(46, 45));
    ASSERT_EQ(bitmap.depth(), 32); // read as 24-bit colour
    // Both images are brought to the same format before they are compared, so that only their
    // colours count.
    const QImage shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Also guards the loop below, which reads 45 by 45 pixels.
    ASSERT_EQ(shown.size(), QSize(45, 45));
    EXPECT_EQ(shown, bitmap.copy(0, 0, 45, 45).convertToFormat(QImage::Format_RGB32));
    // The 46th column is drawn magenta; none of it may show.
    const QRgb hidden = bitmap.pixel(45, 0);
    for (int y = 0; y < 45; ++y) {
        for (int x = 0; x < 45; ++x) {
            ASSERT_NE(shown.pixel(x, y), hidden) << "at " << x << "," << y;
        }
    }
}

// Finds the line breaks in the painted button itself: each line of text leaves a band of rows with
// dark pixels, parted from the next by blank rows.
TEST_F(LayoutTest, DeleteButtonCaptionWrapsOntoSeveralLines) {
    form.comsupp->SetCaption(QStringLiteral("Supprimer ce point?: x=13"));
    form.comsupp->show();
    const QImage face = form.comsupp->grab().toImage();
    const QRgb text = form.comsupp->palette().color(QPalette::ButtonText).rgb();
    // Count the bands of rows that hold text pixels, inside the frame.
    int bands = 0;
    bool inBand = false;
    for (int y = 4; y < face.height() - 4; ++y) {
        bool inked = false;
        for (int x = 4; x < face.width() - 4 && !inked; ++x) {
            // Pixels up to 80 grey levels lighter than the text colour still count, which takes in
            // softened letter edges. The first one found settles the row and ends the inner loop.
            inked = qGray(face.pixel(x, y)) < qGray(text) + 80;
        }
        // Adds one only where an inked row follows a blank one: the rows blank, inked, inked,
        // blank, inked count as 2.
        bands += inked && !inBand;
        inBand = inked;
    }
    EXPECT_GE(bands, 2);
}

} // namespace
