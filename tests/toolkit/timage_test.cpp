/*
 * Plays mouse gestures on a picture control and checks which presses, moves, releases and clicks
 * its handlers receive, then checks what the control draws. A PictureScene built afresh for each
 * gesture test collects the calls in downs, moves and ups, which are read once the gesture is
 * over. Points are given to QTest in the picture's own coordinates, even when they lie outside it.
 * The drawing tests grab a widget into an image and compare single pixels.
 */
#include "picturescene.h"

#include "messagebox.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Qt::MouseButton qtButton(TMouseButton button) {
    switch (button) {
    case mbLeft:
        return Qt::LeftButton;
    case mbRight:
        return Qt::RightButton;
    default:
        return Qt::MiddleButton;
    }
}

// Where a gesture on the picture ends, in the picture's own coordinates.
enum class ReleaseOver { Picture, Marker, Circle, OtherControl, OutsideWindow };

// Besides giving the point, this puts the overlay in place, so it has to run before the press. The
// 3 x 3 marker centred on (400, 300) covers 399 to 401 across and 299 to 301 down, so its centre
// is (400, 300) again. The circle's box covers 100 to 109 across and 400 to 409 down, and (102,
// 405) is inside the round shape, not in an empty corner of the box.
QPoint releasePoint(PictureScene& scene, ReleaseOver where) {
    switch (where) {
    case ReleaseOver::Picture:
        return {300, 200};
    case ReleaseOver::Marker:
        return scene.addMarker({400, 300})->geometry().center();
    case ReleaseOver::Circle: {
        scene.cercle->SetBounds(100, 400, 10, 10);
        scene.cercle->show();
        return {102, 405};
    }
    // The button starts at x 660 of the window, to the right of the scroll box, which ends at 650.
    // Going through global coordinates expresses its centre in the picture's terms, as QTest
    // needs.
    case ReleaseOver::OtherControl:
        return scene.pic->mapFromGlobal(
            scene.elsewhere->mapToGlobal(scene.elsewhere->rect().center()));
    case ReleaseOver::OutsideWindow:
        return {-30, -40};
    }
    return {};
}

// One gesture: `button` goes down on the picture at (50, 60) and comes up at `where`.
// `reachesPicture` says whether OnMouseUp is expected to be called.
struct CaptureCase {
    TMouseButton button;
    ReleaseOver where;
    bool reachesPicture;
};

class CaptureRule : public testing::TestWithParam<CaptureCase> {};

// A left press captures: the release comes wherever it happens. Right and
// middle presses do not: the release reaches the picture only over it.
TEST_P(CaptureRule, ReleaseReachesThePictureOnlyWhereTheToolkitSendsIt) {
    const CaptureCase c = GetParam();
    PictureScene scene;
    const QPoint end = releasePoint(scene, c.where);
    QTest::mousePress(scene.pic, qtButton(c.button), {}, {50, 60});
    QTest::mouseMove(scene.pic, end);
    QTest::mouseRelease(scene.pic, qtButton(c.button), {}, end);

    // The press point is bare picture in every case, so the press must always arrive, and only the
    // fate of the release differs between cases.
    ASSERT_EQ(scene.downs.size(), 1u);
    EXPECT_EQ(scene.downs[0].x, 50);
    EXPECT_EQ(scene.downs[0].y, 60);
    if (c.reachesPicture) {
        ASSERT_EQ(scene.ups.size(), 1u);
        EXPECT_EQ(scene.ups[0].button, c.button);
        EXPECT_EQ(scene.ups[0].x, end.x());
        EXPECT_EQ(scene.ups[0].y, end.y());
    } else {
        EXPECT_TRUE(scene.ups.empty());
    }
    // The grabber belongs to the whole application: one left behind would take the mouse input of
    // whatever comes next, even after a release outside the window.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachButton, CaptureRule,
                         testing::Values(CaptureCase{mbLeft, ReleaseOver::Picture, true},
                                         CaptureCase{mbLeft, ReleaseOver::Marker, true},
                                         CaptureCase{mbLeft, ReleaseOver::OtherControl, true},
                                         CaptureCase{mbLeft, ReleaseOver::OutsideWindow, true},
                                         CaptureCase{mbRight, ReleaseOver::Picture, true},
                                         CaptureCase{mbRight, ReleaseOver::Marker, false},
                                         CaptureCase{mbRight, ReleaseOver::Circle, false},
                                         CaptureCase{mbRight, ReleaseOver::OtherControl, false},
                                         CaptureCase{mbRight, ReleaseOver::OutsideWindow, false},
                                         CaptureCase{mbMiddle, ReleaseOver::Picture, true},
                                         CaptureCase{mbMiddle, ReleaseOver::Marker, false},
                                         CaptureCase{mbMiddle, ReleaseOver::OutsideWindow, false}));

TEST(CapturedDrag, MovesKeepComingBeyondThePictureWithTheLeftButtonHeld) {
    PictureScene scene;
    QTest::mousePress(scene.pic, Qt::LeftButton, {}, {40, 40});
    scene.moves.clear(); // Qt moves the pointer to the press point first
    QTest::mouseMove(scene.pic, {-15, -25});
    QTest::mouseMove(scene.pic, {2300, 2100});
    QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, {2300, 2100});

    ASSERT_EQ(scene.moves.size(), 2u);
    EXPECT_EQ(scene.moves[0].x, -15);
    EXPECT_EQ(scene.moves[0].y, -25);
    // A move reports the buttons still held, whereas the release further down no longer counts the
    // button that has just come up.
    EXPECT_TRUE(scene.moves[0].shift.contains(ssLeft));
    EXPECT_EQ(scene.moves[1].x, 2300);
    EXPECT_EQ(scene.moves[1].y, 2100);
    ASSERT_EQ(scene.ups.size(), 1u);
    EXPECT_EQ(scene.ups[0].x, 2300);
    EXPECT_FALSE(scene.ups[0].shift.contains(ssLeft));
}

TEST(UncapturedDrag, MovesReachThePictureOnlyOverItAndOverNoOverlay) {
    PictureScene scene;
    const QPoint marker = scene.addMarker({200, 200})->geometry().center();
    QTest::mousePress(scene.pic, Qt::RightButton, {}, {40, 40});
    scene.moves.clear(); // Qt moves the pointer to the press point first
    QTest::mouseMove(scene.pic, {60, 70});
    QTest::mouseMove(scene.pic, marker);
    QTest::mouseMove(scene.pic, {-15, -25});
    QTest::mouseMove(scene.pic, {80, 90});
    QTest::mouseRelease(scene.pic, Qt::RightButton, {}, {80, 90});

    // Of the four moves, the one over the marker and the one at (-15, -25) are dropped. The second
    // entry is therefore the last move, at x 80: leaving the picture does not stop later moves
    // from arriving.
    ASSERT_EQ(scene.moves.size(), 2u);
    EXPECT_EQ(scene.moves[0].x, 60);
    EXPECT_EQ(scene.moves[1].x, 80);
    EXPECT_TRUE(scene.moves[1].shift.contains(ssRight));
    EXPECT_FALSE(scene.moves[1].shift.contains(ssLeft));
}

TEST(UncapturedDrag, ReleaseOverThePictureArrivesAlsoWhenThePressWasElsewhere) {
    PictureScene scene;
    scene.cercle->SetBounds(100, 100, 10, 10);
    scene.cercle->show();
    // (104, 104) lies on the circle, which covers 100 to 109 each way, so the circle takes the
    // press. A middle press captures nothing, and the move and release over bare picture go to the
    // picture.
    QTest::mousePress(scene.pic, Qt::MiddleButton, {}, {104, 104});
    QTest::mouseMove(scene.pic, {150, 160});
    QTest::mouseRelease(scene.pic, Qt::MiddleButton, {}, {150, 160});

    EXPECT_TRUE(scene.downs.empty());
    ASSERT_EQ(scene.moves.size(), 1u);
    ASSERT_EQ(scene.ups.size(), 1u);
    EXPECT_EQ(scene.ups[0].button, mbMiddle);
    EXPECT_EQ(scene.ups[0].x, 150);
    EXPECT_EQ(scene.ups[0].y, 160);
}

TEST(UncapturedDrag, LeftPressElsewhereKeepsTheReleaseFromThePicture) {
    PictureScene scene;
    const QPoint marker = scene.addMarker({200, 200})->geometry().center();
    // Here the marker takes the left press and with it the capture, so the picture gets neither
    // the move nor the release, though both happen over it.
    QTest::mousePress(scene.pic, Qt::LeftButton, {}, marker);
    QTest::mouseMove(scene.pic, {300, 300});
    QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, {300, 300});

    EXPECT_TRUE(scene.downs.empty());
    EXPECT_TRUE(scene.moves.empty());
    EXPECT_TRUE(scene.ups.empty());
}

TEST(PictureMoves, PlainMovesCarryNoButtonAndImageCoordinatesOfTheScrolledView) {
    PictureScene scene;
    scene.box->SetHorzScrollBarPosition(120);
    scene.box->SetVertScrollBarPosition(45);
    // Makes sure that the box took both positions unclamped, since the sums below rest on them.
    ASSERT_EQ(scene.box->scrollPosition(), QPoint(120, 45));
    // Points of the view, handed to the picture that has scrolled under it.
    QTest::mouseMove(scene.pic, scene.onPic({30, 40}));
    ASSERT_FALSE(scene.moves.empty());
    // The view point (30, 40) plus the scroll of (120, 45) gives (150, 85). In the same way the
    // press at (10, 12) below arrives as (130, 57).
    EXPECT_EQ(scene.moves.back().x, 150);
    EXPECT_EQ(scene.moves.back().y, 85);
    EXPECT_EQ(scene.moves.back().shift, TShiftState());

    QTest::mousePress(scene.pic, Qt::LeftButton, {}, scene.onPic({10, 12}));
    QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, scene.onPic({10, 12}));
    ASSERT_EQ(scene.downs.size(), 1u);
    EXPECT_EQ(scene.downs[0].x, 130);
    EXPECT_EQ(scene.downs[0].y, 57);
}

TEST(PictureClick, FiresOnALeftPressAndReleaseOverTheImageOnly) {
    PictureScene scene;
    int clicks = 0;
    scene.pic->OnClick = [&](TObject*) { ++clicks; };
    QTest::mouseClick(scene.pic, Qt::LeftButton, {}, {20, 20});
    QTest::mouseClick(scene.pic, Qt::RightButton, {}, {20, 20});
    // Thanks to the capture this release still comes to the picture, but at x -20 it is off the
    // image and makes no click. With the right click ignored too, only the first gesture counts.
    QTest::mousePress(scene.pic, Qt::LeftButton, {}, {20, 20});
    QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, {-20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST(PictureClick, SecondPressOfADoubleClickArrivesAsAPress) {
    PictureScene scene;
    QTest::mouseDClick(scene.pic, Qt::LeftButton, {}, {20, 30});
    // Qt delivers the second press of a double click as an event of another type. It must reach
    // OnMouseDown all the same, with its own point, or a quick second press would be lost.
    ASSERT_EQ(scene.downs.size(), 2u);
    EXPECT_EQ(scene.downs[1].x, 20);
    EXPECT_EQ(scene.downs[1].y, 30);
    EXPECT_EQ(scene.ups.size(), 2u);
}

// Puts a hook in the place of the message box for the length of a test, so that each request is
// kept in `reports` and answered with OK.
class HandlerError : public testing::Test {
protected:
    void SetUp() override {
        previous_ = setMessageBoxHook([this](const MessageBoxRequest& request) {
            reports.push_back(request);
            return MessageResult::Ok;
        });
    }
    // The hook outlives the test unless it is put back, and its lambda holds a pointer to this
    // fixture, which is about to be destroyed.
    void TearDown() override { setMessageBoxHook(previous_); }

    std::vector<MessageBoxRequest> reports;

private:
    MessageBoxHook previous_;
};

// That the report's box ends the press, as any modal window does, is shown by
// timage_modal_test.cpp.
TEST_F(HandlerError, IsReportedWithTheStopIcon) {
    PictureScene scene;
    scene.pic->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
        throw std::runtime_error("Image illisible");
    };
    QTest::mousePress(scene.pic, Qt::LeftButton, {}, {50, 50});
    QTest::mouseRelease(scene.pic, Qt::LeftButton, {}, {50, 50});

    // The exception must not come out of mousePress, and the release must not add a second report.
    // The text is the exception's message with a full stop added.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Image illisible.");
    EXPECT_EQ(reports[0].icon, MessageIcon::Stop);
}

TEST(ImageCanvas, IsABlankBitmapOfTheControlsSizeThatClipsWhatIsDrawn) {
    QWidget window;
    auto* logo = new TImage(&window);
    logo->setGeometry(10, 10, 45, 45);
    // One column wider than the control: columns 0 to 44 are red and column 45 is blue. Blue
    // showing anywhere would mean that the drawing was shrunk or shifted instead of cut off at the
    // edge.
    QImage drawing(46, 45, QImage::Format_RGB32);
    drawing.fill(Qt::red);
    for (int y = 0; y < 45; ++y) {
        drawing.setPixelColor(45, y, Qt::blue);
    }
    logo->Canvas().drawImage(0, 0, drawing);

    ASSERT_EQ(logo->canvasBitmap().size(), QSize(45, 45));
    const QImage shown = logo->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(44, 44), QColor(Qt::red));
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ASSERT_NE(shown.pixelColor(x, y), QColor(Qt::blue)) << x << "," << y;
        }
    }
}

TEST(ImagePicture, IsDrawnUnscaledAtTheTopLeftOverTheButtonFace) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Red marks the bottom right pixel of the 3 x 2 picture, so scaling or centring it in the 10 x
    // 10 control would move the mark. BMP keeps colours exactly, which allows the strict
    // comparisons below.
    picture.setPixelColor(2, 1, Qt::red);
    const QString path = folder.filePath("petite.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    TImage image;
    image.resize(10, 10);
    image.Picture().LoadFromFile(path);

    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(Qt::red));
    // (3, 1) is the first pixel to the right of the picture and (2, 2) the first below it, so the
    // background must begin right at both edges.
    EXPECT_EQ(shown.pixelColor(3, 1), toQColor(clBtnFace));
    EXPECT_EQ(shown.pixelColor(2, 2), toQColor(clBtnFace));
}

TEST(ImageCanvas, EmptyImageShowsTheButtonFaceColour) {
    PictureScene scene;
    const QImage shown = scene.window.grab().toImage();
    // The grab covers the whole window, so the picture's point has to be converted to the window's
    // coordinates. No overlay is in the way: the scene hides the circle and the rubber band, and
    // no marker was added.
    const QPoint inView = scene.pic->mapTo(&scene.window, QPoint(300, 300));
    EXPECT_EQ(shown.pixelColor(inView), toQColor(clBtnFace));
}

} // namespace
