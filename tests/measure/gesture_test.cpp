/*
 * Drives a Session through presses, moves and releases on the picture and checks both sides of the
 * outcome: the measurement state in s.m and what the fake window was told to show. A press sets
 * the start point; a left or middle release at another point then yields a table row, a marker and
 * a new crater count. Scroll and colour are set straight on s.window before the gesture that
 * should read them. Each test builds its own session, so counts start from zero.
 */
#include "measurementlimits.h"
#include "scopedlocale.h"
#include "session.h"
#include "systemtexts.h"
#include "usernumber.h"

#include <gtest/gtest.h>

namespace measure::test {
namespace {

using B = MouseButton;

// Row 0 holds the headings, the fourth of which is empty. The crater panel must start blank, not
// show a count of zero.
TEST(StartState, HeaderAndEmptyTable) {
    Session s;
    EXPECT_EQ(s.m.cell(0, 0), "x");
    EXPECT_EQ(s.m.cell(1, 0), "y");
    EXPECT_EQ(s.m.cell(2, 0), "dia");
    EXPECT_EQ(s.m.cell(3, 0), "");
    EXPECT_EQ(s.window.shownCell(0, 0), "x");
    EXPECT_EQ(s.window.shownCell(1, 0), "y");
    EXPECT_EQ(s.window.shownCell(2, 0), "dia");
    EXPECT_EQ(s.m.rowCount(), initialRowCount);
    EXPECT_EQ(s.window.shownRowCount, initialRowCount);
    for (int row = 1; row <= initialRowCount; ++row) {
        for (int column = 0; column < 4; ++column) {
            ASSERT_EQ(s.m.cell(column, row), "") << column << ", " << row;
        }
    }
    EXPECT_EQ(s.m.markcount(), 0);
    EXPECT_EQ(s.m.lastrow(), 0);
    EXPECT_EQ(s.m.cratcount(), 0);
    EXPECT_EQ(s.window.status[2], "");
    EXPECT_FALSE(s.window.rubberBandVisible);
    EXPECT_FALSE(s.window.circleVisible);
    EXPECT_FALSE(s.window.deleteButtonVisible);
}

// One drag and what it must leave behind. Press and release are picture coordinates, while
// markerView is in window coordinates: the release point less the scroll less one pixel each way.
// In the Scrolled case 213 - 100 - 1 gives 112 and 164 - 50 - 1 gives 113.
struct DragCase {
    const char* name;
    MouseButton button;
    Point press;
    Point release;
    int h, v;
    const char* x;
    const char* y;
    const char* dia; // with "." for the user's decimal separator
    Point markerView;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, RecordsOneMeasurement) {
    const DragCase& c = GetParam();
    Session s;
    s.window.h = c.h;
    s.window.v = c.v;
    // Starts with a non-zero size, so that the zero width and height expected below cannot be left
    // over from the start.
    s.window.rubberBand = {1, 2, 3, 4};
    s.drag(c.press, c.release, c.button);

    EXPECT_EQ(s.m.markcount(), 1);
    EXPECT_EQ(s.m.lastrow(), 1);
    EXPECT_EQ(s.m.cratcount(), 1);
    const std::string expected[] = {c.x, c.y, inUserFormat(c.dia), "1"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(s.m.cell(column, 1), expected[column]) << "column " << column;
        EXPECT_EQ(s.window.shownCell(column, 1), expected[column]) << "column " << column;
    }
    // An ASSERT, because marker(1) looks the slot up with at() and would throw if no marker had
    // been made.
    ASSERT_EQ(s.window.markersCreated, 1);
    EXPECT_TRUE(s.window.marker(1).placed);
    EXPECT_TRUE(s.m.markerShown(1));
    EXPECT_EQ(s.window.markerTopLeft(1), c.markerView);
    EXPECT_FALSE(s.window.rubberBandVisible);
    EXPECT_EQ(s.window.rubberBand.width, 0);
    EXPECT_EQ(s.window.rubberBand.height, 0);
    EXPECT_EQ(s.window.status[2], "1 crat\u00e8re");
    EXPECT_TRUE(s.window.messages.empty());
}

// The expected dia is the distance from press to release with one decimal: 3 and 4 pixels give
// 5.0, 2 and 3 give the root of 13, 3.606, shown as 3.6. Coordinates outside the picture are
// recorded as they are, not clamped.
INSTANTIATE_TEST_SUITE_P(
    Gestures, Drag,
    ::testing::Values(
        DragCase{"OnePixelRight", B::Left, {10, 10}, {11, 10}, 0, 0, "11", "10", "1.0", {10, 9}},
        DragCase{
            "OnePixelDiagonal", B::Left, {10, 10}, {11, 11}, 0, 0, "11", "11", "1.4", {10, 10}},
        DragCase{"ThreeFour", B::Left, {10, 10}, {13, 14}, 0, 0, "13", "14", "5.0", {12, 13}},
        DragCase{"UpAndLeft", B::Left, {13, 14}, {10, 10}, 0, 0, "10", "10", "5.0", {9, 9}},
        DragCase{"Rounded", B::Left, {0, 0}, {2, 3}, 0, 0, "2", "3", "3.6", {1, 2}},
        DragCase{
            "Scrolled", B::Left, {210, 160}, {213, 164}, 100, 50, "213", "164", "5.0", {112, 113}},
        DragCase{"NegativeOutside", B::Left, {5, 5}, {-3, -1}, 0, 0, "-3", "-1", "10.0", {-4, -2}},
        DragCase{"BeyondTheArea",
                 B::Left,
                 {1990, 1995},
                 {2010, 2020},
                 0,
                 0,
                 "2010",
                 "2020",
                 "32.0",
                 {2009, 2019}},
        DragCase{"Middle", B::Middle, {10, 10}, {13, 14}, 0, 0, "13", "14", "5.0", {12, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

// The locale is set before the session exists. A machine without it fails here instead of
// skipping, and the literal 5,0 checks the separator without going through inUserFormat.
TEST(Drag, FrenchDecimalComma) {
    ScopedLocale locale(LC_ALL, frenchLocaleName);
    ASSERT_TRUE(locale.ok()) << "the French locale " << frenchLocaleName << " is not installed";
    Session s;
    s.drag({10, 10}, {13, 14});
    EXPECT_EQ(s.m.cell(2, 1), "5,0");
    EXPECT_EQ(s.window.shownCell(2, 1), "5,0");
}

// The press shows the band, and a release on the same point does not hide it, unlike a release
// that records a measurement.
TEST(Drag, ReleaseOnThePressPointRecordsNothing) {
    for (const MouseButton button : {B::Left, B::Middle}) {
        Session s;
        s.drag({40, 40}, {40, 40}, button);
        EXPECT_EQ(s.m.markcount(), 0);
        EXPECT_EQ(s.m.lastrow(), 0);
        EXPECT_EQ(s.m.cratcount(), 0);
        EXPECT_EQ(s.m.cell(0, 1), "");
        EXPECT_EQ(s.window.markersCreated, 0);
        EXPECT_EQ(s.window.status[2], "");
        EXPECT_TRUE(s.window.rubberBandVisible);
    }
}

// A right press sets pressPoint and shows the band as the other buttons do, but the unflagged move
// leaves the band's bounds alone and the release writes no row.
TEST(Drag, RightButtonRecordsThePressOnly) {
    Session s;
    const Bounds before = s.window.rubberBand;
    s.m.onpicdown(B::Right, 30, 40);
    s.m.onpicmove(false, 50, 60);
    s.m.onpicup(B::Right, 50, 60);
    EXPECT_EQ(s.m.pressPoint(), (Point{30, 40}));
    EXPECT_TRUE(s.window.rubberBandVisible);
    EXPECT_EQ(s.window.rubberBand, before);
    EXPECT_EQ(s.m.markcount(), 0);
    EXPECT_EQ(s.m.cell(0, 1), "");
}

// The band's corner is the press point less the current scroll, and its size is the pointer less
// the press point, left negative for drags up or to the left. Press 100,80 with scroll 30,20 puts
// the corner at 70,60, and a move to 90,95 gives -10 by 15.
TEST(Move, ShowsThePositionAndDragsTheRubberBand) {
    Session s;
    const Bounds layout = s.window.rubberBand;
    s.m.onpicmove(false, 7, -2);
    EXPECT_EQ(s.window.status[0], "x: 7  y: -2");
    EXPECT_EQ(s.window.rubberBand, layout);

    s.window.h = 30;
    s.window.v = 20;
    s.m.onpicdown(B::Left, 100, 80);
    EXPECT_TRUE(s.window.rubberBandVisible);
    EXPECT_EQ(s.window.rubberBand, layout); // shown where it last was
    s.m.onpicmove(true, 90, 95);
    EXPECT_EQ(s.window.status[0], "x: 90  y: 95");
    EXPECT_EQ(s.window.rubberBand, (Bounds{70, 60, -10, 15}));
    // Scrolling during the drag keeps the corner on the press point.
    s.window.h = 40;
    s.m.onpicmove(true, 120, 70);
    EXPECT_EQ(s.window.rubberBand, (Bounds{60, 60, 20, -10}));
}

// The press point outlives the release, so a later move flagged left still stretches the band from
// 0,0. The move sets the bounds without showing the band.
TEST(Move, BoundsAreSetEvenWhileTheRubberBandIsHidden) {
    Session s;
    s.drag({0, 0}, {5, 5}); // leaves the band hidden
    s.m.onpicmove(true, 8, 9);
    EXPECT_FALSE(s.window.rubberBandVisible);
    EXPECT_EQ(s.window.rubberBand, (Bounds{0, 0, 8, 9}));
}

TEST(Move, MiddleDragDoesNotMoveTheBandButMeasures) {
    Session s;
    s.m.onpicdown(B::Middle, 10, 10);
    const Bounds before = s.window.rubberBand;
    s.m.onpicmove(false, 13, 14);
    EXPECT_EQ(s.window.rubberBand.width, before.width);
    EXPECT_EQ(s.window.rubberBand.height, before.height);
    s.m.onpicup(B::Middle, 13, 14);
    EXPECT_EQ(s.m.cell(2, 1), inUserFormat("5.0"));
}

// The top row is set from the eighth measurement on, to lastrow - 7: row 8 gives 1 and row 9 gives
// 2. The first seven must leave it untouched, which the impossible value -1 makes visible.
TEST(TopRow, NewRowStaysInView) {
    Session s;
    s.window.shownTopRow = -1; // marks "never set"
    s.measureMany(7);
    EXPECT_EQ(s.window.shownTopRow, -1);
    s.measureMany(1);
    EXPECT_EQ(s.m.lastrow(), 8);
    EXPECT_EQ(s.window.shownTopRow, 1);
    EXPECT_EQ(s.m.topRow(), 1);
    s.measureMany(1);
    EXPECT_EQ(s.window.shownTopRow, 2);
    EXPECT_EQ(s.m.topRow(), 2);
}

TEST(Markers, KeepTheColourOfTheirCreation) {
    Session s;
    s.window.colour = 0xff0000;
    s.measureAt(10, 10);
    s.window.colour = 0x00ff00;
    s.measureAt(20, 20);
    EXPECT_EQ(s.window.marker(1).colour, 0xff0000u);
    EXPECT_EQ(s.window.marker(2).colour, 0x00ff00u);
}

TEST(CraterCount, CountsEachMeasurement) {
    Session s;
    s.measureAt(10, 10);
    EXPECT_EQ(s.window.status[2], "1 crat\u00e8re");
    s.measureAt(20, 10);
    EXPECT_EQ(s.window.status[2], "2 crat\u00e8res");
}

// Mend: the last measurement the registry allows is displayed; the next is refused and told.
TEST(Limit, LastRowIsShownAndTheNextIsRefused) {
    constexpr int last = markerCapacity;
    const std::string lastText = std::to_string(last);
    Session s;
    for (int i = 1; i <= last; ++i) {
        // With x equal to the counter, the last row's x, its number and the x in the button's
        // caption are all lastText.
        s.measureAt(i, 2 * i);
    }
    EXPECT_EQ(s.m.markcount(), last);
    EXPECT_EQ(s.m.lastrow(), last);
    EXPECT_EQ(s.m.rowCount(), initialRowCount);
    EXPECT_EQ(s.window.shownCell(3, last), lastText);
    EXPECT_EQ(s.window.shownCell(0, last), lastText);
    EXPECT_EQ(s.window.shownTopRow, last - 7); // the newest row shows as the eighth
    s.select(last);
    EXPECT_EQ(s.m.selectedRow(), last);
    EXPECT_TRUE(s.window.deleteButtonVisible);
    EXPECT_EQ(s.window.deleteButtonCaption, "Supprimer ce point?: x=" + lastText);

    // Below the limit this drag would measure 5.0, so the refusal can only come from the count. It
    // must make no marker and write no row, yet still hide the band and give one message.
    s.m.onpicdown(B::Middle, 500, 500);
    s.m.onpicup(B::Middle, 503, 504);
    EXPECT_EQ(s.m.markcount(), last);
    EXPECT_EQ(s.m.lastrow(), last);
    EXPECT_EQ(s.m.cratcount(), last);
    EXPECT_EQ(s.window.markersCreated, last);
    EXPECT_EQ(s.m.cell(0, last + 1), "");
    EXPECT_FALSE(s.window.rubberBandVisible);
    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_EQ(s.window.messages[0],
              (ShownMessage{"Nombre maximal de mesures atteint (" + lastText + ").", "Scopelune",
                            MessageButtons::Ok}));
    EXPECT_EQ(s.window.status[2], lastText + " crat\u00e8res");

    // A release on the press point stays silent at the limit too.
    s.drag({9, 9}, {9, 9});
    EXPECT_EQ(s.window.messages.size(), 1u);
}

// Mend: a release measures only after a press on the picture with the same button.
struct GestureSequence {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and work only on the session
    // they are given.
    void (*run)(Session&);
    int measurements;
    friend void PrintTo(const GestureSequence& c, std::ostream* os) { *os << c.name; }
};

class OneGesture : public ::testing::TestWithParam<GestureSequence> {};

// Rows and markers can be held to the same number because no sequence deletes anything; the one
// marker press is answered with Cancel.
TEST_P(OneGesture, OneMeasurementPerPress) {
    Session s;
    GetParam().run(s);
    EXPECT_EQ(s.m.lastrow(), GetParam().measurements);
    EXPECT_EQ(s.m.markcount(), GetParam().measurements);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, OneGesture,
    ::testing::Values(GestureSequence{"ReleaseWithoutPress",
                                      [](Session& s) { s.m.onpicup(B::Left, 30, 30); }, 0},
                      GestureSequence{"RightPressLeftRelease",
                                      [](Session& s) {
                                          s.m.onpicdown(B::Right, 10, 10);
                                          s.m.onpicup(B::Left, 20, 20);
                                      },
                                      0},
                      GestureSequence{"LeftPressMiddleRelease",
                                      [](Session& s) {
                                          // The middle release ends the gesture although its
                                          // button does not match, so the left release after it
                                          // finds no press waiting.
                                          s.m.onpicdown(B::Left, 10, 10);
                                          s.m.onpicup(B::Middle, 20, 20);
                                          s.m.onpicup(B::Left, 30, 30);
                                      },
                                      0},
                      GestureSequence{"ReleaseAfterAPressElsewhere",
                                      [](Session& s) {
                                          s.m.onpicdown(B::Middle, 10, 10);
                                          s.m.pressElsewhere();
                                          s.m.onpicup(B::Middle, 20, 20);
                                      },
                                      0},
                      GestureSequence{"SecondRelease",
                                      [](Session& s) {
                                          // The first release uses up the press, so a second one
                                          // has nothing to measure from.
                                          s.drag({10, 10}, {20, 20});
                                          s.m.onpicup(B::Left, 40, 40);
                                      },
                                      1},
                      GestureSequence{"ReleaseAfterSamePointRelease",
                                      [](Session& s) {
                                          // Even a release that records nothing uses up its press.
                                          s.drag({10, 10}, {10, 10});
                                          s.m.onpicup(B::Left, 40, 40);
                                      },
                                      0},
                      GestureSequence{"ReleaseAfterAMarkerPress",
                                      [](Session& s) {
                                          // The one measurement comes from measureAt. The marker
                                          // press cancels the waiting press at 10,10, so the
                                          // release at 30,30 adds nothing.
                                          s.measureAt(50, 50);
                                          s.m.onpicdown(B::Left, 10, 10);
                                          s.pressMarker(1, MessageResult::Cancel);
                                          s.m.onpicup(B::Left, 30, 30);
                                      },
                                      1},
                      GestureSequence{"RepeatedPressesLastOneCounts",
                                      [](Session& s) {
                                          s.m.onpicdown(B::Right, 10, 10);
                                          s.m.onpicdown(B::Middle, 12, 12);
                                          s.m.onpicup(B::Middle, 20, 20);
                                      },
                                      1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace measure::test
