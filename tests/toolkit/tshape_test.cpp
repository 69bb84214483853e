/*
 * Checks how shapes lying over the picture in a scroll box look, where they sit and which mouse
 * presses they take. Looks are judged from pixels of a grabbed window, at points given in the
 * box's viewport. Presses are sent to scene.pic at a chosen point; the scene's downs and ups, or a
 * handler set on a shape, then tell who received them. Positions are compared before and after
 * scrolling, since a shape's Left and Top are relative to the view and not to the picture. The
 * last tests cover cursors.
 */
#include "picturescene.h"

#include "cursors.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The colour shown at a point of the view.
QColor shownAt(PictureScene& scene, QPoint view) {
    // Renders the window anew on each call, so changes made to the shapes since the last call are
    // seen.
    const QImage shot = scene.window.grab().toImage();
    return shot.pixelColor(scene.box->viewport()->mapTo(&scene.window, view));
}

TEST(ShapeLook, MarkerIsASolidThreeByThreeDot) {
    PictureScene scene;
    scene.addMarker({50, 60}, clRed);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // The loops visit 25 points around the centre. The inner nine must be red and the 16
            // around them must not, which fixes both the size and the position of the dot.
            const bool onDot = std::abs(dx) <= 1 && std::abs(dy) <= 1;
            const QColor colour = shownAt(scene, {50 + dx, 60 + dy});
            EXPECT_EQ(colour == toQColor(clRed), onDot) << dx << "," << dy;
        }
    }
}

TEST(ShapeLook, CircleIsALimeRingWithAClearInside) {
    PictureScene scene;
    scene.cercle->SetBounds(100, 100, 10, 10);
    scene.cercle->show();
    const QImage shot = scene.window.grab().toImage();
    // Reads from the single grab above, so all points come from the same rendering.
    const auto at = [&](int x, int y) {
        return shot.pixelColor(scene.box->viewport()->mapTo(&scene.window, QPoint(x, y)));
    };
    const QColor lime = toQColor(clLime);
    for (const QPoint edge :
         {QPoint(100, 104), QPoint(109, 105), QPoint(104, 100), QPoint(105, 109)}) {
        EXPECT_EQ(at(edge.x(), edge.y()), lime) << edge.x() << "," << edge.y();
    }
    // Nothing is filled inside the ring, so the empty picture behind it shows through in its
    // button-face colour.
    EXPECT_EQ(at(105, 105), toQColor(clBtnFace));
    EXPECT_EQ(at(100, 100), toQColor(clBtnFace)); // the corners lie outside the circle
}

TEST(ShapeLook, RubberBandIsADottedYellowOutline) {
    PictureScene scene;
    scene.rectsel->SetBounds(100, 100, 26, 7);
    scene.rectsel->show();
    const QColor yellow = toQColor(clYellow);
    int lit = 0;
    // Walks the 26 pixels of the top line, x 100 to 125, and counts the yellow ones.
    for (int x = 100; x < 126; ++x) {
        lit += shownAt(scene, {x, 100}) == yellow ? 1 : 0;
    }
    // The limits accept 9 to 19 lit pixels out of 26, which rules out a solid or a missing line
    // without fixing the dot pattern.
    EXPECT_GT(lit, 8);
    EXPECT_LT(lit, 20); // dotted, not solid
    // Row 103 is the middle of the seven rows 100 to 106, inside the outline; 100,99 is the pixel
    // just above its corner.
    EXPECT_EQ(shownAt(scene, {110, 103}), toQColor(clBtnFace));
    EXPECT_EQ(shownAt(scene, {100, 99}), toQColor(clBtnFace));
}

TEST(ShapeBounds, KeepsSignedSizesAndDrawsThemNormalised) {
    PictureScene scene;
    scene.rectsel->SetBounds(200, 150, -30, -20);
    EXPECT_EQ(scene.rectsel->Left(), 200);
    EXPECT_EQ(scene.rectsel->Top(), 150);
    EXPECT_EQ(scene.rectsel->Width(), -30);
    EXPECT_EQ(scene.rectsel->Height(), -20);
    // A negative size extends left and up from the given corner: 200 - 30 is 170 and 150 - 20 is
    // 130. Left, Top, Width and Height still return what was set.
    EXPECT_EQ(scene.rectsel->geometry(), QRect(170, 130, 30, 20));
}

TEST(ShapeBounds, NewShapeInAShownViewIsVisible) {
    PictureScene scene;
    auto* shape = new TShape(scene.box);
    EXPECT_TRUE(shape->Visible());
    // Visible is the toolkit's own answer, while Qt's isVisible also needs every ancestor to be
    // shown.
    EXPECT_TRUE(shape->isVisible());
    shape->hide();
    // Setting the parent again must not bring back a shape that was hidden on purpose.
    shape->SetParentControl(scene.box);
    EXPECT_FALSE(shape->Visible());
}

TEST(ShapeBounds, FollowThePictureWhenTheViewScrolls) {
    PictureScene scene;
    TShape* marker = scene.addMarker({101, 51});
    scene.box->SetHorzScrollBarPosition(30);
    scene.box->SetVertScrollBarPosition(20);
    // The 3 by 3 marker centred on 101,51 starts at 100,50; scrolling by 30 and 20 leaves it at
    // 70,30 in the view.
    EXPECT_EQ(marker->Left(), 70);
    EXPECT_EQ(marker->Top(), 30);
    EXPECT_EQ(marker->mapTo(scene.box->viewport(), QPoint(0, 0)), QPoint(70, 30));

    marker->SetLeft(10); // a view position while scrolled
    scene.box->SetHorzScrollBarPosition(0);
    // Left 10 at scroll position 30 means picture position 40, which is what the view shows once
    // it is scrolled back to 0.
    EXPECT_EQ(marker->Left(), 40);
}

TEST(ShapeBounds, ScrollPositionsAreZeroWhileTheBarsAreHidden) {
    QWidget window;
    auto* box = new TScrollBox(&window);
    box->setGeometry(0, 0, 300, 300);
    auto* small = new TImage(box);
    // The 100 by 100 image fits into the 300 by 300 box, so there is nothing to scroll and a
    // requested position of 50 stays 0.
    small->setGeometry(0, 0, 100, 100);
    auto* shape = new TShape(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->SetHorzScrollBarPosition(50);
    box->SetVertScrollBarPosition(50);
    EXPECT_EQ(box->scrollPosition(), QPoint(0, 0));
    // With a scroll offset of 0, the view position and the widget's own x are the same number.
    shape->SetLeft(25);
    EXPECT_EQ(shape->x(), 25);
}

struct HitCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    // Sets up the overlay under the press point, which is view point 100,100.
    void (*arrange)(PictureScene&);
    bool reachesPicture;
};

class Hits : public testing::TestWithParam<HitCase> {};

// A press goes to the topmost shown item under the pointer, over its whole
// rectangle; overlays without a handler swallow it.
TEST_P(Hits, PressReachesThePictureOnlyWhereNoShownOverlayLies) {
    PictureScene scene;
    GetParam().arrange(scene);
    QTest::mouseClick(scene.pic, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(scene.downs.size(), GetParam().reachesPicture ? 1u : 0u);
    EXPECT_EQ(scene.ups.size(), GetParam().reachesPicture ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, Hits,
    testing::Values(HitCase{"BarePicture", [](PictureScene&) {}, true},
                    HitCase{"ShownCircleCorner",
                            [](PictureScene& s) {
                                // Covers 91 to 100, so the press at 100,100 hits the last pixel of
                                // the corner, where no ring is drawn. The rectangle counts, not
                                // the visible shape.
                                s.cercle->SetBounds(91, 91, 10, 10);
                                s.cercle->show();
                            },
                            false},
                    HitCase{"HiddenCircle",
                            [](PictureScene& s) { s.cercle->SetBounds(95, 95, 10, 10); }, true},
                    HitCase{"ShownRubberBand",
                            [](PictureScene& s) {
                                s.rectsel->SetBounds(90, 90, 40, 30);
                                s.rectsel->show();
                            },
                            false},
                    HitCase{"ZeroWidthRubberBand",
                            [](PictureScene& s) {
                                // The press point lies on its left edge, yet a width of 0 leaves
                                // no pixel to hit.
                                s.rectsel->SetBounds(100, 90, 0, 30);
                                s.rectsel->show();
                            },
                            true},
                    HitCase{"InvertedRubberBand",
                            [](PictureScene& s) {
                                // Drawn normalised, it would cover 80 to 119 and so include the
                                // press point. A band with negative sizes still takes no press.
                                s.rectsel->SetBounds(120, 120, -40, -40);
                                s.rectsel->show();
                            },
                            true},
                    HitCase{"HiddenMarker",
                            [](PictureScene& s) {
                                s.addMarker({100, 100})->hide();
                            },
                            true}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST(MarkerPress, FiresTheTopmostMarkersHandlerForEveryButton) {
    PictureScene scene;
    scene.cercle->SetBounds(95, 95, 10, 10);
    scene.cercle->show();
    // Covers 99 to 101 and the newer marker 100 to 102. Both contain 101,101, where the later one
    // must win; at 99,99 only this one and the circle remain, and the marker must win over the
    // circle.
    TShape* older = scene.addMarker({100, 100});
    TShape* newer = scene.addMarker({101, 101});
    std::vector<std::pair<QObject*, TMouseButton>> presses;
    const auto record = [&](TObject* sender, TMouseButton button, TShiftState, int, int) {
        presses.emplace_back(sender, button);
    };
    older->OnMouseDown = record;
    newer->OnMouseDown = record;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(scene.pic, button, {}, {101, 101});
    }
    QTest::mouseClick(scene.pic, Qt::LeftButton, {}, {99, 99}); // only the older one there

    ASSERT_EQ(presses.size(), 4u);
    // QObject* is named explicitly so that this pair has the same type as the recorded ones,
    // although newer is a TShape*.
    EXPECT_EQ(presses[0], std::make_pair<QObject*>(newer, mbLeft));
    EXPECT_EQ(presses[1], std::make_pair<QObject*>(newer, mbRight));
    EXPECT_EQ(presses[2], std::make_pair<QObject*>(newer, mbMiddle));
    EXPECT_EQ(presses[3], std::make_pair<QObject*>(older, mbLeft));
    EXPECT_TRUE(scene.downs.empty());
    EXPECT_TRUE(scene.ups.empty());
}

TEST(MarkerPress, DestroyedMarkerLetsPressesThroughAndLeavesTheOthers) {
    PictureScene scene;
    TShape* kept = scene.addMarker({60, 60});
    TShape* destroyed = scene.addMarker({100, 100});
    int keptPresses = 0;
    kept->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++keptPresses; };
    // Deleted directly, without telling the scene; the click at its place must then reach the
    // picture, and the other marker must keep its handler.
    delete destroyed;
    QTest::mouseClick(scene.pic, Qt::LeftButton, {}, {100, 100});
    QTest::mouseClick(scene.pic, Qt::LeftButton, {}, {60, 60});
    EXPECT_EQ(scene.downs.size(), 1u);
    EXPECT_EQ(keptPresses, 1);
}

TEST(ShapeCursor, IsTheArrowOverShapesAndWhatIsSetElsewhere) {
    PictureScene scene;
    // Set on the picture before the marker is added; it must not spread to the shapes lying over
    // it.
    SetControlCursor(scene.pic, crCross);
    EXPECT_EQ(scene.pic->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(scene.addMarker({10, 10})->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(scene.cercle->cursor().shape(), Qt::ArrowCursor);
}

struct CursorCase {
    TCursor cursor;
    Qt::CursorShape shape;
};

class CursorShapes : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorShapes, MapToQtShapes) {
    EXPECT_EQ(toCursorShape(GetParam().cursor), GetParam().shape);
}

// crDefault and crArrow both give the arrow.
INSTANTIATE_TEST_SUITE_P(Toolkit, CursorShapes,
                         testing::Values(CursorCase{crDefault, Qt::ArrowCursor},
                                         CursorCase{crArrow, Qt::ArrowCursor},
                                         CursorCase{crCross, Qt::CrossCursor},
                                         CursorCase{crUpArrow, Qt::UpArrowCursor},
                                         CursorCase{crHandPoint, Qt::PointingHandCursor}));

} // namespace
