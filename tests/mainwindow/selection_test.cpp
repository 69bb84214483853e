// Selecting and deleting measurements through the window: the table, the
// delete button, presses on markers, the right-button notice and the report of
// an error raised in a handler.
#include "scopedlocale.h"
#include "systemtexts.h"
#include "windowdriver.h"

#include "measurementlimits.h"
#include "measurements.h"
#include "tbutton.h"
#include "timage.h"
#include "tshape.h"
#include "tstatusbar.h"
#include "tstringgrid.h"

#include <QTest>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Gives each test a window with three measurements in it. Members are built in the order declared:
// the locale comes first, so that the form is made under it and is gone before it, and `form` can
// be bound only once `window` exists.
class SelectionTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, so texts expected with a decimal comma
        // are not compared under another locale.
        if (!locale.ok()) {
            GTEST_SKIP() << "the French locale " << frenchLocaleName << " is not installed";
        }
        // The measured point is the one where the drag ends, here (13, 14), (110, 100) and (203,
        // 54) for rows 1 to 3. Sides of 3 and 4 give the first and third a diameter of 5; the
        // second has 10.
        window.drag({10, 10}, {13, 14});
        window.drag({100, 100}, {110, 100});
        window.drag({200, 50}, {203, 54});
    }

    // The circle's top-left corner, which selecting a row puts 5 pixels left of the point and 5
    // above it.
    QPoint circlePlace() const { return {form.cercle->Left(), form.cercle->Top()}; }

    ScopedLocale locale{LC_NUMERIC, frenchLocaleName};
    WindowDriver window;
    TForm1& form = window.form();
};

TEST_F(SelectionTest, ClickingAFilledRowCirclesItsPointAndOffersDeletion) {
    // Row 2 holds the point (110, 100), so the caption names x=110 and the circle's corner is at
    // (110 - 5, 100 - 5).
    window.clickCell(1, 2);
    EXPECT_EQ(form.gril->Row(), 2);
    EXPECT_TRUE(form.comsupp->isVisible());
    EXPECT_EQ(form.comsupp->Caption(), QStringLiteral("Supprimer ce point?: x=110"));
    EXPECT_TRUE(form.cercle->Visible());
    EXPECT_EQ(circlePlace(), QPoint(105, 95));
}

TEST_F(SelectionTest, ArrowKeysAndWheelSelectRowsAsAClickDoes) {
    window.clickCell(0, 1);
    struct Step {
        const char* name;
        std::function<void()> act;
        int row;
        QPoint circle;
    };
    // Each step starts from the row the one before it reached, so their order matters. Row 4 is
    // empty: the selection goes there, but the circle stays where row 3 put it, at (203 - 5, 54 -
    // 5) = (198, 49).
    const Step steps[] = {
        {"down", [&] { window.key(form.gril, Qt::Key_Down); }, 2, {105, 95}},
        {"down again", [&] { window.key(form.gril, Qt::Key_Down); }, 3, {198, 49}},
        {"wheel towards the user", [&] { window.wheelTable(-1); }, 4, {198, 49}},
        {"wheel away", [&] { window.wheelTable(1); }, 3, {198, 49}},
        {"up", [&] { window.key(form.gril, Qt::Key_Up); }, 2, {105, 95}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(form.gril->Row(), step.row);
        EXPECT_EQ(form.measurements().selectedRow(), step.row);
        EXPECT_EQ(circlePlace(), step.circle);
    }
    // Row 4 is empty: selecting it left the caption of the last filled row.
    EXPECT_EQ(form.comsupp->Caption(), QStringLiteral("Supprimer ce point?: x=110"));
}

TEST_F(SelectionTest, DeleteButtonRemovesTheSelectedMeasurement) {
    window.clickCell(0, 1);
    // Looked at only before the click, because deleting through the button destroys this marker
    // and leaves the pointer dangling.
    const TShape* first = window.markers().front();
    ASSERT_NE(first, nullptr);
    window.click(form.comsupp, form.comsupp->rect().center());

    // The table loses a row and the others close up: x=110 comes to row 1, while column 3 keeps
    // the marker numbers 2 and 3, which do not follow the row numbers.
    EXPECT_EQ(form.gril->RowCount(), measure::initialRowCount - 1);
    EXPECT_EQ(form.gril->Cells(0, 1), QStringLiteral("110"));
    EXPECT_EQ(form.gril->Cells(3, 1), QStringLiteral("2"));
    EXPECT_EQ(form.gril->Cells(3, 2), QStringLiteral("3"));
    EXPECT_EQ(form.gril->Cells(0, 3), QString());
    EXPECT_EQ(window.markers().size(), 2u); // the first one was destroyed
    EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("2 cratères"));
    EXPECT_TRUE(form.comsupp->isHidden());
    EXPECT_FALSE(form.cercle->Visible());
}

struct MarkerPress {
    const char* name;
    Qt::MouseButton button;
    MessageResult answer;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MarkerPress& c, std::ostream* out) {
    *out << c.name;
}

class MarkerPressTest : public SelectionTest, public testing::WithParamInterface<MarkerPress> {};

TEST_P(MarkerPressTest, PressOnAMarkerAsksBeforeDeletingIt) {
    const MarkerPress& c = GetParam();
    // The list counts from 0, so this is marker 2, made for the point (110, 100) in row 2.
    TShape* second = window.markers().at(1);
    // Queued before the press, because the box is asked and answered while the press is being
    // handled. The Cancel cases depend on it: with an empty queue the driver answers OK.
    window.answerNext(c.answer);
    window.press(second, {1, 1}, c.button);
    window.release(second, {1, 1}, c.button);

    ASSERT_EQ(window.boxes().size(), 1u);
    const MessageBoxRequest& question = window.boxes().front();
    EXPECT_EQ(question.text, QStringLiteral("Voulez-vous supprimer cette mesure?..."));
    EXPECT_EQ(question.caption, QStringLiteral("suppression"));
    EXPECT_EQ(question.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(question.icon, MessageIcon::None);
    // The press reached the marker, not the picture.
    EXPECT_EQ(form.measurements().pressPoint(), (measure::Point{200, 50}));

    // Deleting by the marker hides it without destroying it, so `second` can still be read. Row 3
    // has moved up, which is why row 2 now carries marker number 3.
    if (c.answer == MessageResult::Ok) {
        EXPECT_FALSE(second->Visible());
        EXPECT_FALSE(form.cercle->Visible());
        EXPECT_EQ(form.gril->Cells(3, 2), QStringLiteral("3"));
        EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("2 cratères"));
    } else {
        EXPECT_TRUE(second->Visible());
        EXPECT_TRUE(form.cercle->Visible());
        // A marker press places the circle from the marker's corner, 3 pixels left and above, not
        // from the measured point as selecting a row does.
        EXPECT_EQ(QPoint(form.cercle->Left(), form.cercle->Top()),
                  QPoint(second->Left() - 3, second->Top() - 3));
        EXPECT_EQ(form.gril->Cells(3, 2), QStringLiteral("2"));
        EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("3 cratères"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MarkerPressTest,
    testing::Values(MarkerPress{"LeftOk", Qt::LeftButton, MessageResult::Ok},
                    MarkerPress{"LeftCancel", Qt::LeftButton, MessageResult::Cancel},
                    MarkerPress{"RightOk", Qt::RightButton, MessageResult::Ok},
                    MarkerPress{"MiddleCancel", Qt::MiddleButton, MessageResult::Cancel}),
    [](const testing::TestParamInfo<MarkerPress>& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, RightReleaseNearAMeasuredPointShowsTheNotice) {
    // Within a pixel of a point lies its own marker, which takes uncaptured
    // presses; the release reaches the picture while a left drag holds it.
    struct Case {
        QPoint at;
        std::size_t notices;
    };
    // The cases lie around the point (13, 14). (14, 15) and (12, 13) are one pixel off on both
    // axes and bring the notice; (15, 14) and (13, 16) are two off on one axis and bring none.
    for (const Case& c :
         {Case{{14, 15}, 1}, Case{{12, 13}, 1}, Case{{15, 14}, 0}, Case{{13, 16}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // The recorded boxes pile up over the loop, so only the difference belongs to this case.
        const std::size_t before = window.boxes().size();
        window.press(form.pic, {300, 300});
        window.move(form.pic, c.at);
        window.press(form.pic, c.at, Qt::RightButton);
        window.release(form.pic, c.at, Qt::RightButton);
        ASSERT_EQ(window.boxes().size() - before, c.notices);
        if (c.notices) {
            EXPECT_EQ(window.boxes().back().text, QStringLiteral("suppression?"));
            EXPECT_EQ(window.boxes().back().caption, QString());
            EXPECT_EQ(window.boxes().back().buttons, MessageButtons::Ok);
            EXPECT_EQ(window.boxes().back().icon, MessageIcon::None);
        }
        // Ends the left press, so that the next case starts with no button held. None of these
        // interrupted drags may add a row, hence the three rows checked after the loop.
        window.release(form.pic, c.at);
    }
    EXPECT_EQ(form.measurements().lastrow(), 3);
}

// What the handler throws and what the box must show. A text ending in a letter gets a full stop;
// one ending in ")" or in a full stop already is shown as it is.
struct HandlerError {
    const char* message;
    const char* reported;
};

void PrintTo(const HandlerError& c, std::ostream* out) {
    *out << c.message;
}

class ErrorReportTest : public SelectionTest, public testing::WithParamInterface<HandlerError> {};

TEST_P(ErrorReportTest, ErrorInAHandlerIsReportedOnceAndTheWindowStaysUsable) {
    const HandlerError& c = GetParam();
    // A handler that fails, as a picture that cannot be read makes it fail.
    form.Button1->OnClick = [&c](TObject*) { throw std::runtime_error(c.message); };
    window.click(form.Button1, form.Button1->rect().center());

    ASSERT_EQ(window.boxes().size(), 1u);
    const MessageBoxRequest& report = window.boxes().front();
    EXPECT_EQ(report.caption, QStringLiteral("Scopelune"));
    EXPECT_EQ(report.icon, MessageIcon::Stop);
    EXPECT_EQ(report.buttons, MessageButtons::Ok);
    EXPECT_EQ(report.text, QString::fromUtf8(c.reported));

    // Sides of 6 and 8 give 10,0 in row 4, the first empty one, so the error ended that one click
    // and measuring still works.
    window.drag({300, 300}, {306, 308});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.gril->Cells(2, 4), QStringLiteral("10,0"));
    EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("4 cratères"));
}

INSTANTIATE_TEST_SUITE_P(FullStop, ErrorReportTest,
                         testing::Values(HandlerError{"Image bitmap incorrecte",
                                                      "Image bitmap incorrecte."},
                                         HandlerError{"Extension de fichier image inconnue (.txt)",
                                                      "Extension de fichier image inconnue (.txt)"},
                                         HandlerError{"Erreur JPEG #42.", "Erreur JPEG #42."}));

} // namespace
