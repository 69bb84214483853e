// Measuring on the picture through the window: real mouse events on pic reach
// the rules and their results show in the table, the markers and the status bar.
#include "scopedlocale.h"
#include "systemtexts.h"
#include "windowdriver.h"

#include "measurementlimits.h"
#include "measurements.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tgroupbox.h"
#include "timage.h"
#include "tscrollbox.h"
#include "tshape.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "tstringgrid.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Skips its tests when the French numeric locale cannot be set, because expected texts such as
// "5,0" need the decimal comma.
class MeasuringTest : public testing::Test {
protected:
    void SetUp() override {
        if (!locale.ok()) {
            GTEST_SKIP() << "the French locale " << frenchLocaleName << " is not installed";
        }
    }

    // Cells takes the column first and the row second; here the row is fixed and the four columns
    // are read from left to right.
    QStringList row(int r) const {
        QStringList cells;
        for (int col = 0; col < 4; ++col) {
            cells << form.gril->Cells(col, r);
        }
        return cells;
    }

    // The order of these members matters: the locale is in place before the window is built, and
    // the window is destroyed before the locale object. The reference comes last because it is
    // taken from the window.
    ScopedLocale locale{LC_NUMERIC, frenchLocaleName};
    WindowDriver window;
    TForm1& form = window.form();
};

TEST_F(MeasuringTest, StartStateShowsHeaderEmptyPanelsHiddenOverlaysAndYellowSwatch) {
    EXPECT_EQ(row(0), QStringList({"x", "y", "dia", ""}));
    for (int r = 1; r < measure::initialRowCount; ++r) {
        ASSERT_EQ(row(r), QStringList({"", "", "", ""})) << "row " << r;
    }
    for (int panel = 0; panel < 3; ++panel) {
        EXPECT_EQ(form.bar->PanelText(panel), QString()) << "panel " << panel;
    }
    EXPECT_FALSE(form.rectsel->Visible());
    EXPECT_FALSE(form.cercle->Visible());
    EXPECT_TRUE(form.comsupp->isHidden());
    EXPECT_EQ(form.colbox->Selected(), clYellow);
    EXPECT_FALSE(form.cometalon->Down());
    EXPECT_EQ(form.box->scrollPosition(), QPoint(0, 0));
    EXPECT_TRUE(form.box->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form.box->verticalScrollBar()->isVisible());
    // The swatch is 8 by 8, so pixel (4, 4) lies in its middle, away from the outline.
    const QImage swatch = form.refmark->grab().toImage();
    EXPECT_EQ(QColor(swatch.pixel(4, 4)), QColor(255, 255, 0));
}

TEST_F(MeasuringTest, DragMakesRowMarkerAndCount) {
    window.drag({10, 10}, {13, 14});

    // The row holds the release point, the length of the drag and the measurement's number. The
    // drag goes 3 across and 4 down, so its length is 5.
    EXPECT_EQ(row(1), QStringList({"13", "14", "5,0", "1"}));
    const std::vector<TShape*> markers = window.markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(markers[0]->Visible());
    // The marker is 3 by 3 and centred on the release point (13, 14), which puts its corner at
    // (12, 13).
    EXPECT_EQ(
        QRect(markers[0]->Left(), markers[0]->Top(), markers[0]->Width(), markers[0]->Height()),
        QRect(12, 13, 3, 3));
    EXPECT_EQ(markers[0]->Brush().Color, clYellow);
    EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("1 cratère"));
    EXPECT_FALSE(form.rectsel->Visible());
    // The dot shows in the mark colour at the release point.
    const QImage view = form.pic->parentWidget()->grab(QRect(12, 13, 3, 3)).toImage();
    // Pixel (1, 1) of the grabbed square is the point (13, 14) of the picture.
    EXPECT_EQ(QColor(view.pixel(1, 1)), QColor(255, 255, 0));
}

TEST_F(MeasuringTest, MovesShowThePointerPositionInPanelZero) {
    window.move(form.pic, {40, 50});
    EXPECT_EQ(form.bar->PanelText(0), QStringLiteral("x: 40  y: 50"));
    window.press(form.pic, {60, 70});
    window.move(form.pic, {65, 72});
    EXPECT_EQ(form.bar->PanelText(0), QStringLiteral("x: 65  y: 72"));
    // The band spans from the press to the pointer: 65 - 60 = 5 across and 72 - 70 = 2 down.
    EXPECT_EQ(form.rectsel->Width(), 5);
    EXPECT_EQ(form.rectsel->Height(), 2);
    window.release(form.pic, {65, 72});
    // Neither press nor release writes the panel.
    EXPECT_EQ(form.bar->PanelText(0), QStringLiteral("x: 65  y: 72"));
}

// Where a release lands, as seen from the picture.
enum class Target { OverPicture, OutsideWindow, OverSidePanel };

// One gesture with the button that makes it, the place of its release and whether a measurement
// must come of it.
struct CaptureCase {
    const char* name;
    Qt::MouseButton button;
    Target target;
    bool measured;
};

// GoogleTest finds this overload by argument lookup and prints a failing case by its name instead
// of its raw bytes.
void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptureTest : public MeasuringTest, public testing::WithParamInterface<CaptureCase> {};

// A left release counts wherever it lands, a middle release only over the picture, and a right
// release not even there. The release point is kept in picture coordinates, since the events are
// sent through pic.
TEST_P(CaptureTest, OnlyTheLeftButtonKeepsThePictureAfterThePointerLeaves) {
    const CaptureCase& c = GetParam();
    const QPoint pressAt(100, 100);
    QPoint releaseAt(130, 140);
    if (c.target == Target::OutsideWindow) {
        // mapFrom needs an ancestor of pic, which the form is. The point lies beyond the form's
        // upper left corner.
        releaseAt = form.pic->mapFrom(&form, QPoint(-20, -30));
    } else if (c.target == Target::OverSidePanel) {
        // The side panel is no ancestor of pic, so the point goes through global coordinates
        // instead.
        releaseAt = form.pic->mapFromGlobal(form.GroupBox1->mapToGlobal(QPoint(60, 400)));
    }
    window.press(form.pic, pressAt, c.button);
    window.move(form.pic, releaseAt);
    window.release(form.pic, releaseAt, c.button);

    EXPECT_EQ(form.measurements().lastrow(), c.measured ? 1 : 0);
    if (c.measured) {
        // The table takes the release point as it is, without clipping it to the picture, so these
        // checks hold for releases outside as well.
        EXPECT_EQ(form.gril->Cells(0, 1), QString::number(releaseAt.x()));
        EXPECT_EQ(form.gril->Cells(1, 1), QString::number(releaseAt.y()));
    }
}

// The case name ends the name of the generated test, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CaptureTest,
    testing::Values(CaptureCase{"LeftOverPicture", Qt::LeftButton, Target::OverPicture, true},
                    CaptureCase{"LeftOutside", Qt::LeftButton, Target::OutsideWindow, true},
                    CaptureCase{"LeftOverPanel", Qt::LeftButton, Target::OverSidePanel, true},
                    CaptureCase{"MiddleOverPicture", Qt::MiddleButton, Target::OverPicture, true},
                    CaptureCase{"MiddleOutside", Qt::MiddleButton, Target::OutsideWindow, false},
                    CaptureCase{"MiddleOverPanel", Qt::MiddleButton, Target::OverSidePanel, false},
                    CaptureCase{"RightOverPicture", Qt::RightButton, Target::OverPicture, false}),
    [](const testing::TestParamInfo<CaptureCase>& info) { return std::string(info.param.name); });

TEST_F(MeasuringTest, ReleaseAfterAPressElsewhereEndsNoEarlierGesture) {
    // A middle-button gesture whose release never reached the picture...
    window.press(form.pic, {100, 100}, Qt::MiddleButton);
    const QPoint outside = form.pic->mapFrom(&form, QPoint(-20, -30));
    window.release(form.pic, outside, Qt::MiddleButton);
    // The second half means something only if the first release left no measurement behind.
    ASSERT_EQ(form.measurements().lastrow(), 0);
    // ...is not finished by the release of a press made on the side panel.
    window.press(form.GroupBox1, {60, 400}, Qt::MiddleButton);
    // The release is sent through the side panel, where the press was made, so the picture point
    // is converted to the panel's coordinates.
    const QPoint overPicture =
        form.GroupBox1->mapFromGlobal(form.pic->mapToGlobal(QPoint(150, 150)));
    window.release(form.GroupBox1, overPicture, Qt::MiddleButton);
    EXPECT_EQ(form.measurements().lastrow(), 0);
    EXPECT_EQ(form.measurements().markcount(), 0);
}

TEST_F(MeasuringTest, MiddlePressDuringALeftDragEndsItUnmeasured) {
    // The middle press takes the gesture over; the left release then ends it,
    // and the middle release after that finds no gesture left to finish.
    window.press(form.pic, {100, 100});
    window.press(form.pic, {120, 100}, Qt::MiddleButton);
    window.release(form.pic, {130, 100});
    EXPECT_EQ(form.measurements().lastrow(), 0);
    // Seen from the middle press at (120, 100) this point is 6 across and 8 down, so a gesture
    // still open would record a length of 10 here.
    window.release(form.pic, {126, 108}, Qt::MiddleButton);
    EXPECT_EQ(form.measurements().lastrow(), 0);
    EXPECT_EQ(form.measurements().markcount(), 0);
    // The press point is that of the middle press, which shows that it replaced the left one at
    // (100, 100).
    EXPECT_EQ(form.measurements().pressPoint(), (measure::Point{120, 100}));
}

TEST_F(MeasuringTest, LeftDragOutsideTheWindowRecordsNegativeCoordinates) {
    window.press(form.pic, {5, 5});
    const QPoint outside = form.pic->mapFrom(&form, QPoint(-20, -30));
    window.move(form.pic, outside);
    EXPECT_EQ(form.bar->PanelText(0),
              QStringLiteral("x: %1  y: %2").arg(outside.x()).arg(outside.y()));
    window.release(form.pic, outside);
    // Makes sure the mapped point really lies left of the picture; otherwise the next check would
    // say nothing about negative values.
    ASSERT_LT(outside.x(), 0);
    EXPECT_EQ(form.gril->Cells(0, 1), QString::number(outside.x()));
}

TEST_F(MeasuringTest, MiddleReleaseOverTheRubberBandDoesNotReachThePicture) {
    window.press(form.pic, {300, 300}, Qt::MiddleButton);
    // The rubber band shows with the bounds it last had: those of the layout.
    ASSERT_TRUE(form.rectsel->Visible());
    // The band is 26 by 7 in the layout, so (10, 3) falls inside it and the release goes to the
    // band instead of the picture beneath.
    const QPoint onBand = form.pic->mapFromGlobal(form.rectsel->mapToGlobal(QPoint(10, 3)));
    window.release(form.pic, onBand, Qt::MiddleButton);
    EXPECT_EQ(form.measurements().lastrow(), 0);
}

TEST_F(MeasuringTest, PressOnTheShownRubberBandStartsNothing) {
    // The first press shows the rubber band with the bounds of the layout.
    window.press(form.pic, {300, 300}, Qt::RightButton);
    window.release(form.pic, {300, 300}, Qt::RightButton);
    ASSERT_TRUE(form.rectsel->Visible());
    ASSERT_GT(form.rectsel->Width(), 0);
    window.press(form.rectsel, {10, 3});
    window.release(form.rectsel, {12, 4});
    // Still the point of the right press. Had the press on the band reached the picture, its own
    // position would stand here.
    EXPECT_EQ(form.measurements().pressPoint(), (measure::Point{300, 300}));
    EXPECT_EQ(form.measurements().lastrow(), 0);
}

TEST_F(MeasuringTest, PressOnTheShownCircleOffTheMarkerStartsNothing) {
    window.drag({200, 200}, {210, 220});
    // Clicking a cell of the measurement's row brings up the circle around its marker.
    window.clickCell(0, 1);
    ASSERT_TRUE(form.cercle->Visible());
    // A corner of the circle's square, away from the marker in its middle.
    window.press(form.cercle, {8, 8});
    window.release(form.cercle, {9, 9});
    EXPECT_EQ(form.measurements().pressPoint(), (measure::Point{200, 200}));
    EXPECT_EQ(form.measurements().lastrow(), 1);
    // A press on the marker would have asked whether to delete the measurement, so no box means
    // that the marker was not hit either.
    EXPECT_TRUE(window.boxes().empty());
}

} // namespace
