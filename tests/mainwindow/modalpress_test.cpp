// Boxes and the file dialog that open while a mouse button is held on the
// picture, shown for real and answered as a person would: the first click on
// a button answers, and a press on a marker afterwards asks for its deletion.
// The file dialog is Qt's on Linux and the system's own on Windows.
#include "modalanswerer.h"
#include "picturedialoganswers.h"
#include "windowdriver.h"

#include "measurementlimits.h"
#include "measurements.h"
#include "numbertext.h"
#include "tbutton.h"
#include "timage.h"
#include "tshape.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QString deletionQuestion = QStringLiteral("Voulez-vous supprimer cette mesure?...");

class ModalPressTest : public testing::Test {
protected:
    void SetUp() override {
        // The boxes from here on are real ones, shown in a loop of their own.
        setMessageBoxHook({});
        answerer.beforeAnswer = [this](ModalAnswerer::InputRoute route) {
            if (!holding) {
                return;
            }
            if (route == ModalAnswerer::InputRoute::ThroughQt) {
                window.release(form.pic, *holding, Qt::LeftButton);
            } else {
                PictureDialogAnswers::letGoOfTheLeftButton();
            }
            holding.reset();
        };
    }

    void holdLeft(QPoint at) {
        window.press(form.pic, at, Qt::LeftButton);
        holding = at;
    }

    QPoint markerCentre(int slot) const {
        return window.markers().at(slot - 1)->geometry().center();
    }

    // A press on marker `slot`, through the window, with that button.
    void pressMarker(int slot, Qt::MouseButton button) {
        const QPoint at = markerCentre(slot);
        QWidget* view = form.pic->parentWidget();
        window.click(view, at, button);
    }

    WindowDriver window;
    TForm1& form = window.form();
    ModalAnswerer answerer;
    PictureDialogAnswers pictureDialogs{answerer};
    // Where the left button is held, which the user lets go once a box shows.
    std::optional<QPoint> holding;
};

TEST_F(ModalPressTest, RightButtonNoticeDuringALeftPressAnswersOneClickAndMarkersAnswerAfter) {
    window.drag({250, 300}, {300, 300});
    window.drag({350, 300}, {400, 300});
    holdLeft({320, 250});
    window.move(form.pic, {310, 280});
    window.move(form.pic, {300, 300});
    window.click(form.pic, {300, 300}, Qt::RightButton);

    ASSERT_EQ(answerer.shown().size(), 1u);
    EXPECT_EQ(answerer.shown()[0].text, QStringLiteral("suppression?"));
    EXPECT_TRUE(answerer.shown()[0].closedAtOnce) << "one click on OK did not close the notice";

    answerer.role = QDialogButtonBox::RejectRole;
    pressMarker(2, Qt::LeftButton);
    ASSERT_EQ(answerer.shown().size(), 2u);
    EXPECT_EQ(answerer.shown()[1].caption, QStringLiteral("suppression"));
    EXPECT_EQ(answerer.shown()[1].text, deletionQuestion);
    EXPECT_TRUE(answerer.shown()[1].closedAtOnce);
    EXPECT_EQ(form.measurements().lastrow(), 2);
}

TEST_F(ModalPressTest, MaximumNoticeDuringALeftAndMiddlePressAnswersOneClickAndMarkersAnswerAfter) {
    constexpr int limit = measure::markerCapacity;
    // A grid of 20 columns whose rows stay above the presses below, y = 430.
    constexpr int rows = (limit + 19) / 20;
    constexpr int step = rows > 1 ? std::min(45, 410 / (rows - 1)) : 45;
    for (int i = 0; i < limit; ++i) {
        const QPoint from(20 + 30 * (i % 20), 20 + step * (i / 20));
        window.drag(from, from + QPoint(10, 0));
    }
    ASSERT_EQ(form.measurements().markcount(), limit);
    ASSERT_TRUE(answerer.shown().empty());

    holdLeft({150, 460});
    window.press(form.pic, {150, 460}, Qt::MiddleButton);
    window.move(form.pic, {200, 470});
    window.release(form.pic, {200, 470}, Qt::MiddleButton);

    ASSERT_EQ(answerer.shown().size(), 1u);
    EXPECT_EQ(answerer.shown()[0].text, QString::fromStdString(measure::markerLimitText()));
    EXPECT_TRUE(answerer.shown()[0].closedAtOnce) << "one click on OK did not close the notice";

    answerer.role = QDialogButtonBox::RejectRole;
    pressMarker(26, Qt::RightButton);
    ASSERT_EQ(answerer.shown().size(), 2u);
    EXPECT_EQ(answerer.shown()[1].text, deletionQuestion)
        << "the right click on the marker went to the picture";
}

TEST_F(ModalPressTest, FileDialogOpenedFromTheKeyboardDuringALeftPressAnswersOneClick) {
    window.drag({350, 300}, {400, 300});
    form.Button1->setFocus();
    answerer.role = QDialogButtonBox::RejectRole;
    holdLeft({320, 250});
    window.key(form.Button1, Qt::Key_Space);

    ASSERT_EQ(answerer.shown().size(), 1u);
    EXPECT_TRUE(answerer.shown()[0].closedAtOnce) << "one click on Cancel did not close the dialog";

    pressMarker(1, Qt::LeftButton);
    ASSERT_EQ(answerer.shown().size(), 2u);
    EXPECT_EQ(answerer.shown()[1].text, deletionQuestion);
}

// The press is over once the dialog has opened: letting go of the button after
// it, somewhere else on the picture, measures nothing.
TEST_F(ModalPressTest, ReleaseAfterTheFileDialogOpenedDuringALeftPressMeasuresNothing) {
    form.Button1->setFocus();
    answerer.way = ModalAnswerer::Way::EscapeKey;
    window.press(form.pic, {320, 250}, Qt::LeftButton);
    window.key(form.Button1, Qt::Key_Space);
    ASSERT_EQ(answerer.shown().size(), 1u);
    ASSERT_TRUE(answerer.shown()[0].closedAtOnce);

    window.move(form.pic, {380, 290});
    window.release(form.pic, {380, 290}, Qt::LeftButton);
    EXPECT_EQ(form.measurements().lastrow(), 0);
    EXPECT_EQ(form.measurements().markcount(), 0);
}

} // namespace
