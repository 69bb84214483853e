// A modal window that opens while a button is held on the picture: as on
// Windows, where the system cancels the capture when a box takes over, the
// press ends there for the picture, the box answers the mouse, and the next
// press goes where the pointer is.
#include "modalanswerer.h"
#include "picturescene.h"

#include "messagebox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

Qt::MouseButton qtButton(TMouseButton button) {
    return button == mbRight    ? Qt::RightButton
           : button == mbMiddle ? Qt::MiddleButton
                                : Qt::LeftButton;
}

struct ModalCase {
    const char* name;
    // The button pressed and released while the left one is held, whose
    // release opens a box; none: the left press's handler fails, and the
    // report of its error opens the box.
    std::optional<TMouseButton> chord;
    ModalAnswerer::Way answer;
};

void PrintTo(const ModalCase& c, std::ostream* out) {
    *out << c.name;
}

class ModalDuringPress : public testing::TestWithParam<ModalCase> {};

TEST_P(ModalDuringPress, EndsThePressSoThatTheBoxAndThenTheMarkersAnswerTheMouse) {
    const ModalCase c = GetParam();
    PictureScene scene;
    bool boxShown = false;
    auto openBox = [&] {
        // Once: a click that the picture takes instead of the box must not open another.
        if (!boxShown) {
            boxShown = true;
            showMessageBox({QStringLiteral("suppression?"), QString()});
        }
    };
    const TMouseEvent recordDown = scene.pic->OnMouseDown;
    const TMouseEvent recordUp = scene.pic->OnMouseUp;
    if (c.chord) {
        scene.pic->OnMouseUp = [&](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                   int y) {
            recordUp(sender, button, shift, x, y);
            if (button == *c.chord) {
                openBox();
            }
        };
    } else {
        scene.pic->OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState shift, int x,
                                     int y) {
            recordDown(sender, button, shift, x, y);
            if (!boxShown) {
                boxShown = true;
                throw std::runtime_error("Image illisible");
            }
        };
    }
    TShape* marker = scene.addMarker({400, 300});
    int markerPresses = 0;
    marker->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++markerPresses; };
    const QPoint onMarker = marker->geometry().center();

    ModalAnswerer answerer;
    answerer.way = c.answer;
    const QPoint held{300, 200};
    // The user lets go of the left button while the box shows, then answers it.
    answerer.beforeAnswer = [&](ModalAnswerer::InputRoute) {
        QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, held);
    };
    QTest::mousePress(scene.pic, Qt::LeftButton, {}, {50, 60});
    QTest::mouseMove(scene.pic, held);
    if (c.chord) {
        QTest::mousePress(scene.pic, qtButton(*c.chord), {}, held);
        QTest::mouseRelease(scene.pic, qtButton(*c.chord), {}, held);
    }

    ASSERT_TRUE(boxShown);
    ASSERT_EQ(answerer.shown().size(), 1u);
    EXPECT_TRUE(answerer.shown()[0].closedAtOnce) << "the box did not answer at once";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(scene.pic->LastPressWasHere());

    scene.pic->OnMouseDown = recordDown;
    scene.pic->OnMouseUp = recordUp;
    scene.downs.clear();
    scene.ups.clear();
    QTest::mousePress(scene.pic, Qt::LeftButton, {}, onMarker);
    QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, onMarker);
    EXPECT_EQ(markerPresses, 1) << "the press on the marker went elsewhere";
    EXPECT_TRUE(scene.downs.empty()) << "the press on the marker reached the picture";

    // A fresh press on the picture, its button and point as usual.
    QTest::mousePress(scene.pic, Qt::MiddleButton, {}, {500, 400});
    QTest::mouseRelease(scene.pic, Qt::MiddleButton, {}, {510, 400});
    ASSERT_EQ(scene.downs.size(), 1u);
    EXPECT_EQ(scene.downs[0].button, mbMiddle);
    EXPECT_EQ(scene.downs[0].x, 500);
    EXPECT_EQ(scene.downs[0].y, 400);
    EXPECT_TRUE(scene.pic->LastPressWasHere());
    ASSERT_EQ(scene.ups.size(), 1u);
    EXPECT_EQ(scene.ups[0].x, 510);
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, ModalDuringPress,
    testing::Values(
        ModalCase{"RightReleasedWhileLeftHeld_ClickOnOk", mbRight, ModalAnswerer::Way::Click},
        ModalCase{"RightReleasedWhileLeftHeld_Escape", mbRight, ModalAnswerer::Way::EscapeKey},
        ModalCase{"MiddleReleasedWhileLeftHeld_ClickOnOk", mbMiddle, ModalAnswerer::Way::Click},
        ModalCase{"MiddleReleasedWhileLeftHeld_Escape", mbMiddle, ModalAnswerer::Way::EscapeKey},
        ModalCase{"ErrorReportOfTheLeftPress_ClickOnOk", std::nullopt, ModalAnswerer::Way::Click},
        ModalCase{"ErrorReportOfTheLeftPress_Escape", std::nullopt, ModalAnswerer::Way::EscapeKey}),
    [](const testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

} // namespace
