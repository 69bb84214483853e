/*
 * Checks selection, both ways of deleting, and the right-button notice directly on Measurements. A
 * Session pairs the object under test, `m`, with a `window` that keeps what it was told to show
 * and supplies queued answers to its questions. Rows move up after a deletion while the marker
 * number in column 3 stays with its measurement, so row and marker number soon differ, and many
 * tests turn on that. The button path is a selection followed by comsuppClick(), which destroys
 * the marker; the marker path is markdown() answered with OK, which only hides it.
 */
#include "measurementlimits.h"
#include "session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace measure::test {
namespace {

using B = MouseButton;
using R = MessageResult;

// Column 3 of rows 1 to n.
std::vector<std::string> markerColumn(const Measurements& m, int rows) {
    // A row without a measurement gives an empty string, so asking for one row more than is filled
    // also shows that nothing was left behind at the end.
    std::vector<std::string> column;
    for (int row = 1; row <= rows; ++row) {
        column.push_back(m.cell(3, row));
    }
    return column;
}

void expectRowEmpty(const Session& s, int row) {
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(s.m.cell(column, row), "") << "column " << column << " of row " << row;
        // A deletion shortens the table, and its rows run from 0 to rowCount() - 1. A row beyond
        // that has no shown cell to read, so only the stored text is checked.
        if (row < s.m.rowCount()) {
            EXPECT_EQ(s.window.shownCell(column, row), "") << column << ", " << row;
        }
    }
}

TEST(Select, FilledRowCirclesItsPointAndShowsTheButton) {
    Session s;
    s.measureAt(13, 14);
    s.measureAt(213, 164);
    // The picture is scrolled by (100, 50). The selected point stays in picture coordinates, while
    // the circle is placed in the view: 213 - 100 - 5 = 108 and 164 - 50 - 5 = 109.
    s.window.h = 100;
    s.window.v = 50;
    s.select(2);
    EXPECT_EQ(s.m.selectedRow(), 2);
    EXPECT_EQ(s.m.selectedPoint(), (Point{213, 164}));
    EXPECT_TRUE(s.window.circleVisible);
    EXPECT_EQ(s.window.circle, (Point{108, 109}));
    EXPECT_TRUE(s.window.deleteButtonVisible);
    EXPECT_EQ(s.window.deleteButtonCaption, "Supprimer ce point?: x=213");
}

TEST(Select, EmptyRowChangesNothing) {
    Session s;
    s.measureAt(13, 14);
    s.select(1);
    // Scrolled without telling `m`, so that a circle placed anew would show: it would land at x =
    // 13 - 7 - 5 = 1, whereas the expected (8, 9) is the place from before.
    s.window.h = 7;
    s.select(5);
    EXPECT_EQ(s.m.selectedRow(), 5);
    EXPECT_EQ(s.m.selectedPoint(), (Point{13, 14}));
    EXPECT_TRUE(s.window.circleVisible);
    EXPECT_EQ(s.window.circle, (Point{8, 9}));
    EXPECT_TRUE(s.window.deleteButtonVisible);
    EXPECT_EQ(s.window.deleteButtonCaption, "Supprimer ce point?: x=13");
}

TEST(Select, HeaderAndUndisplayedRowsAreIgnored) {
    Session s;
    s.measureAt(13, 14);
    s.select(1);
    // Row 0 is the header and initialRowCount is one past the last displayed row, so these are the
    // nearest values outside the valid range on either side.
    s.m.ongrilclick(0);
    s.m.ongrilclick(initialRowCount);
    EXPECT_EQ(s.m.selectedRow(), 1);
}

// The parameter is true for deleting through the button and false for deleting by the marker. The
// two must agree on everything except what becomes of the marker.
class DeleteFirstOfFive : public ::testing::TestWithParam<bool> {};

// Both deletions move the rows below up and keep every marker number.
TEST_P(DeleteFirstOfFive, RowsMoveUpMarkerNumbersStay) {
    const bool byButton = GetParam();
    Session s;
    s.measureMany(5);
    if (byButton) {
        s.select(1);
        s.m.comsuppClick();
    } else {
        s.pressMarker(1, R::Ok);
    }
    EXPECT_EQ(markerColumn(s.m, 5), (std::vector<std::string>{"2", "3", "4", "5", ""}));
    // Row 1 now shows the second measurement, taken at (20, 40).
    EXPECT_EQ(s.m.cell(0, 1), "20");
    EXPECT_EQ(s.m.cell(1, 1), "40");
    EXPECT_EQ(s.window.shownCell(0, 1), "20");
    expectRowEmpty(s, 5);
    EXPECT_EQ(s.m.rowCount(), initialRowCount - 1);
    EXPECT_EQ(s.window.shownRowCount, initialRowCount - 1);
    // markcount() counts the markers made and does not go down on deletion, unlike lastrow() and
    // cratcount(), which both fall from 5 to 4.
    EXPECT_EQ(s.m.markcount(), 5);
    EXPECT_EQ(s.m.lastrow(), 4);
    EXPECT_EQ(s.m.cratcount(), 4);
    EXPECT_EQ(s.window.status[2], "4 crat\u00e8res");
    EXPECT_FALSE(s.window.circleVisible);
    EXPECT_FALSE(s.m.markerShown(1));
    EXPECT_FALSE(s.window.marker(1).shown);
    // Through the button the marker is destroyed; by the marker it stays, hidden.
    EXPECT_EQ(s.m.markerAlive(1), !byButton);
    EXPECT_EQ(s.window.marker(1).destroyed, byButton);
    for (int slot = 2; slot <= 5; ++slot) {
        EXPECT_TRUE(s.window.marker(slot).shown);
    }

    // The new measurement fills row 5, the first free one, but takes number 6: the number of a
    // deleted marker is not given out again.
    s.measureAt(300, 300);
    EXPECT_EQ(s.m.cell(3, 5), "6");
    EXPECT_EQ(s.m.markcount(), 6);
}

INSTANTIATE_TEST_SUITE_P(ButtonOrMarker, DeleteFirstOfFive, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Button" : "Marker"; });

TEST(Delete, CraterCountTextGoesDown) {
    // Indexed by the count left after one deletion, n - 1. French keeps the singular for 0 as well
    // as 1, and the plural starts at 2.
    const char* expected[] = {"0 crat\u00e8re", "1 crat\u00e8re", "2 crat\u00e8res"};
    for (int n = 1; n <= 3; ++n) {
        Session s;
        s.measureMany(n);
        s.select(n);
        s.m.comsuppClick();
        EXPECT_EQ(s.window.status[2], expected[n - 1]);
        EXPECT_EQ(s.m.cratcount(), n - 1);
    }
}

TEST(Delete, ByButtonHidesCircleAndButton) {
    Session s;
    s.measureMany(3);
    s.select(2);
    s.m.comsuppClick();
    EXPECT_FALSE(s.window.circleVisible);
    EXPECT_FALSE(s.window.deleteButtonVisible);
    EXPECT_EQ(markerColumn(s.m, 3), (std::vector<std::string>{"1", "3", ""}));
    EXPECT_TRUE(s.window.marker(2).destroyed);
}

TEST(Delete, ByMarkerBeepsCirclesAndAsks) {
    Session s;
    s.measureMany(3);
    s.window.h = 5;
    // Queued first, because markdown() asks its question and acts on the answer before it returns.
    s.window.answers.push_back(R::Cancel);
    s.m.markdown(2);
    ASSERT_EQ(s.window.beeps.size(), 1u);
    EXPECT_EQ(s.window.beeps[0], (std::pair<int, int>{440, 100}));
    // The marker's top-left is (19, 39) on the picture, (14, 39) in the view.
    EXPECT_TRUE(s.window.circleVisible);
    // The corner is 3 pixels beyond the marker's: 14 - 3 = 11 and 39 - 3 = 36. Selecting the row
    // of the same point, (20, 40), would give (10, 35), so the two ways of circling differ by a
    // pixel.
    EXPECT_EQ(s.window.circle, (Point{11, 36}));
    ASSERT_EQ(s.window.messages.size(), 1u);
    EXPECT_EQ(s.window.messages[0], (ShownMessage{"Voulez-vous supprimer cette mesure?...",
                                                  "suppression", MessageButtons::OkCancel}));
}

TEST(Delete, CancelChangesNothing) {
    Session s;
    s.measureMany(3);
    s.pressMarker(3, R::Cancel);
    EXPECT_EQ(markerColumn(s.m, 3), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(s.m.lastrow(), 3);
    EXPECT_EQ(s.m.cratcount(), 3);
    EXPECT_EQ(s.m.rowCount(), initialRowCount);
    EXPECT_EQ(s.window.status[2], "3 crat\u00e8res");
    EXPECT_TRUE(s.m.markerShown(3));
    // The circle drawn for the question stays after Cancel; only a deletion takes it away.
    EXPECT_TRUE(s.window.circleVisible);
}

TEST(Delete, NewestMarkerDeletesItsOwnRow) {
    Session s;
    s.measureMany(4);
    s.pressMarker(4, R::Ok);
    EXPECT_EQ(markerColumn(s.m, 4), (std::vector<std::string>{"1", "2", "3", ""}));
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_TRUE(s.m.markerShown(slot));
    }
    EXPECT_FALSE(s.m.markerShown(4));
    EXPECT_TRUE(s.m.markerAlive(4));
}

TEST(Delete, MarkerFindsItsRowAfterItMovedUp) {
    Session s;
    s.measureMany(4);
    s.pressMarker(1, R::Ok);
    // The rows hold markers 2, 3 and 4 at this point. Using the marker number as a row would
    // delete row 3, which is marker 4; the row has to be found through column 3.
    s.pressMarker(3, R::Ok); // now in row 2
    EXPECT_EQ(markerColumn(s.m, 3), (std::vector<std::string>{"2", "4", ""}));
    EXPECT_EQ(s.m.cell(0, 2), "40");
}

TEST(Delete, MarkerPressLeavesTheButtonAndSelection) {
    Session s;
    s.measureMany(3);
    s.select(2);
    // Marker 3 is not the selected measurement, so the button goes on naming the one at x=20 in
    // row 2.
    s.pressMarker(3, R::Ok);
    EXPECT_TRUE(s.window.deleteButtonVisible);
    EXPECT_EQ(s.window.deleteButtonCaption, "Supprimer ce point?: x=20");
    EXPECT_EQ(s.m.selectedRow(), 2);
}

TEST(Delete, HiddenMarkerTakesNoPress) {
    Session s;
    s.measureMany(2);
    s.pressMarker(1, R::Ok);
    // The first press asked its own question, which must not count against the three that follow:
    // a hidden marker, and numbers just below and just above the two that exist.
    s.window.messages.clear();
    s.m.markdown(1);
    s.m.markdown(0);
    s.m.markdown(3);
    EXPECT_TRUE(s.window.messages.empty());
    EXPECT_EQ(s.m.lastrow(), 1);
}

TEST(Delete, LastDisplayedRowMovesTheSelection) {
    Session s;
    constexpr int last = markerCapacity;
    for (int i = 1; i <= last; ++i) {
        s.measureAt(i, i);
    }
    // With the table filled to the marker limit, deleting the bottom row shortens the table under
    // the selection, which has to step up to last - 1 both in `m` and in the shown grid.
    s.select(last);
    s.m.comsuppClick();
    expectRowEmpty(s, last);
    EXPECT_EQ(s.m.rowCount(), initialRowCount - 1);
    EXPECT_EQ(s.m.selectedRow(), last - 1);
    EXPECT_EQ(s.window.shownSelectedRow, last - 1);
    EXPECT_EQ(s.m.lastrow(), last - 1);
}

// Mend: the button deletes the measurement it names, wherever its row went.
TEST(DeleteButton, DeletesTheNamedMeasurementAfterRowsMoved) {
    Session s;
    s.measureMany(4);
    s.select(3); // marker 3
    s.pressMarker(1, R::Ok);
    ASSERT_EQ(s.m.cell(3, 3), "4"); // the selected row now holds marker 4
    // Marker 3 sits in row 2 by now. Deleting whatever selectedRow() holds would take marker 4
    // instead of the measurement named on the button.
    s.m.comsuppClick();
    EXPECT_EQ(markerColumn(s.m, 3), (std::vector<std::string>{"2", "4", ""}));
    EXPECT_TRUE(s.window.marker(3).destroyed);
    EXPECT_TRUE(s.m.markerShown(4));
}

TEST(DeleteButton, DeletesTheNamedMeasurementAfterAnEmptyRowWasSelected) {
    Session s;
    s.measureMany(2);
    s.select(1);
    // Row 9 is empty, so the selection moves there but the button still names the measurement of
    // row 1, and that is the one deleted.
    s.select(9);
    s.m.comsuppClick();
    EXPECT_EQ(markerColumn(s.m, 2), (std::vector<std::string>{"2", ""}));
}

// A way to reach a state where the button has no measurement to delete. `prepare` is a plain
// function pointer, so the lambdas given for it cannot capture anything.
struct NothingToDelete {
    const char* name;
    void (*prepare)(Session&);
    friend void PrintTo(const NothingToDelete& c, std::ostream* os) { *os << c.name; }
};

class DeleteButtonWithoutMeasurement : public ::testing::TestWithParam<NothingToDelete> {};

TEST_P(DeleteButtonWithoutMeasurement, HidesCircleAndButtonOnly) {
    Session s;
    s.measureMany(3);
    GetParam().prepare(s);
    // Read after prepare(), since two of the cases delete a measurement themselves and begin here
    // with 2 rows instead of 3.
    const int lastrow = s.m.lastrow();
    const int rowCount = s.m.rowCount();
    const std::vector<std::string> before = markerColumn(s.m, 4);
    const std::string status = s.window.status[2];
    // Switched on by hand, because in some cases they are already off and the checks after the
    // click would then prove nothing.
    s.window.deleteButtonVisible = true;
    s.window.circleVisible = true;
    ASSERT_NO_THROW(s.m.comsuppClick());
    EXPECT_FALSE(s.window.circleVisible);
    EXPECT_FALSE(s.window.deleteButtonVisible);
    EXPECT_EQ(s.m.lastrow(), lastrow);
    EXPECT_EQ(s.m.cratcount(), lastrow);
    EXPECT_EQ(s.m.rowCount(), rowCount);
    EXPECT_EQ(markerColumn(s.m, 4), before);
    EXPECT_EQ(s.window.status[2], status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteButtonWithoutMeasurement,
                         ::testing::Values(NothingToDelete{"NoRowSelectedYet", [](Session&) {}},
                                           NothingToDelete{"OnlyEmptyRowsSelected",
                                                           [](Session& s) { s.select(7); }},
                                           NothingToDelete{"NamedMeasurementDeletedByMarker",
                                                           [](Session& s) {
                                                               // The button names marker 2, whose measurement then
                                                               // goes by way of the marker, so the click in the
                                                               // test finds it gone.
                                                               s.select(2);
                                                               s.pressMarker(2, R::Ok);
                                                           }},
                                           NothingToDelete{"PressedTwice",
                                                           [](Session& s) {
                                                               // This is the first of the two presses; the second
                                                               // is the one in the test body.
                                                               s.select(2);
                                                               s.m.comsuppClick();
                                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoticeCase {
    const char* name;
    int dx, dy;
    int notices;
    friend void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }
};

class RightRelease : public ::testing::TestWithParam<NoticeCase> {};

// Nearness is judged on each axis by itself, not by distance: an offset of (1, 1) brings the
// notice though it is about 1.4 pixels away, while (2, 0) does not.
TEST_P(RightRelease, NoticeWithinOnePixel) {
    const NoticeCase& c = GetParam();
    Session s;
    s.measureAt(100, 100);
    s.window.messages.clear();
    s.m.onpicdown(B::Right, 100 + c.dx, 100 + c.dy);
    // Taken between press and release, so that the comparison below concerns the release alone,
    // which must leave the rubber band as it was.
    const Bounds band = s.window.rubberBand;
    s.m.onpicup(B::Right, 100 + c.dx, 100 + c.dy);
    ASSERT_EQ(static_cast<int>(s.window.messages.size()), c.notices);
    for (const ShownMessage& message : s.window.messages) {
        EXPECT_EQ(message, (ShownMessage{"suppression?", "", MessageButtons::Ok}));
    }
    EXPECT_EQ(s.m.lastrow(), 1);
    EXPECT_TRUE(s.m.markerShown(1));
    EXPECT_TRUE(s.window.rubberBandVisible);
    EXPECT_EQ(s.window.rubberBand, band);
    EXPECT_FALSE(s.window.circleVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, RightRelease,
    ::testing::Values(NoticeCase{"OnThePoint", 0, 0, 1}, NoticeCase{"OnePixelBothAxes", 1, 1, 1},
                      NoticeCase{"OnePixelUpLeft", -1, -1, 1}, NoticeCase{"TwoPixelsInX", 2, 0, 0},
                      NoticeCase{"TwoPixelsInY", 0, -2, 0}, NoticeCase{"Far", 50, 50, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RightRelease, OneNoticePerNearPoint) {
    Session s;
    s.measureAt(100, 100);
    s.measureAt(500, 500);
    s.measureAt(101, 101);
    // (100, 101) is within a pixel of the first and third points. The far point between them shows
    // that the scan goes past a miss, and the two notices that it does not stop at a hit.
    s.m.onpicdown(B::Right, 100, 101);
    s.m.onpicup(B::Right, 100, 101);
    EXPECT_EQ(s.window.messages.size(), 2u);
}

// Mend: after deletions only measurement rows are scanned, so no conversion error.
TEST(RightRelease, NoErrorAfterDeletions) {
    Session s;
    s.measureMany(4);
    s.measureAt(12, 21);
    // One deletion of each kind leaves three measurements in rows 1 to 3. The release at (11, 21)
    // is a pixel from (12, 21), the last of them, so the scan has to reach the final filled row.
    s.pressMarker(2, R::Ok);
    s.select(1);
    s.m.comsuppClick();
    s.window.messages.clear();
    s.m.onpicdown(B::Right, 11, 21);
    ASSERT_NO_THROW(s.m.onpicup(B::Right, 11, 21));
    EXPECT_EQ(s.window.messages.size(), 1u);
    // Near no point, so every filled row is passed without a match, and the message count stays at
    // 1.
    ASSERT_NO_THROW(s.m.onpicup(B::Right, 900, 900));
    EXPECT_EQ(s.window.messages.size(), 1u);
}

} // namespace
} // namespace measure::test
