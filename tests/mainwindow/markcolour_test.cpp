/*
 * Picks colours in the chooser and reads back the pixels shown by the swatch refmark and by the
 * markers that drags leave on the picture. A marker takes the colour chosen at the time of its
 * drag and keeps it through later choices. A system colour stays tied to the application palette,
 * so what is already drawn with it changes along with the palette.
 */
#include "colourprobe.h"
#include "windowdriver.h"

#include "tcolorbox.h"
#include "timage.h"
#include "tshape.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);

class MarkColourTest : public testing::Test {
protected:
    // The painter is opened and closed again at once; nothing is drawn through it.
    MarkColourTest() {
        // A white picture, so that no marker colour is lost in the background.
        TImage::CanvasPainter blank = driver.form().pic->Canvas();
    }

    // One measurement ending at the point; gives its marker.
    TShape* measureTo(QPoint end) {
        // The drag starts 30 pixels to the left, so an end at (130, 100) means a press at (100,
        // 100). The ends used, 100 pixels apart, keep each press clear of the earlier marker.
        driver.drag(end - QPoint(30, 0), end);
        const std::vector<TShape*> markers = driver.markers();
        return markers.empty() ? nullptr : markers.back();
    }

    WindowDriver driver;
    TShape* refmark = driver.form().refmark;
};

TEST_F(MarkColourTest, NewMarkersTakeTheChosenColourAndEarlierOnesKeepTheirs) {
    EXPECT_EQ(shownCentreColour(refmark), yellow);
    TShape* first = measureTo({130, 100});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shownCentreColour(first), yellow);

    pickColour(driver.form().colbox, "clRed");
    EXPECT_EQ(refmark->Brush().Color, clRed);
    EXPECT_EQ(refmark->Pen().Color, clRed);
    EXPECT_EQ(shownCentreColour(refmark), red);
    TShape* second = measureTo({230, 100});
    // Had the second drag made no marker, measureTo would have given the first one again.
    ASSERT_NE(second, first);
    EXPECT_EQ(shownCentreColour(second), red);
    EXPECT_EQ(shownCentreColour(first), yellow);

    // Back to yellow: the swatch follows, the markers stay as they were.
    pickColour(driver.form().colbox, "clYellow");
    EXPECT_EQ(shownCentreColour(refmark), yellow);
    EXPECT_EQ(shownCentreColour(first), yellow);
    EXPECT_EQ(shownCentreColour(second), red);
    EXPECT_EQ(driver.markers().size(), 2u);
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(MarkColourTest, EachArrowKeyStepChangesTheSwatch) {
    TColorBox* colbox = driver.form().colbox;
    colbox->setFocus();
    // Each step starts from the colour the one before it left, beginning at yellow, so the order
    // of the rows matters.
    const struct {
        Qt::Key key;
        QColor swatch;
    } steps[] = {
        {Qt::Key_Down, QColor(0, 0, 255)},   // clBlue
        {Qt::Key_Down, QColor(255, 0, 255)}, // clFuchsia
        {Qt::Key_Up, QColor(0, 0, 255)},     // clBlue
        {Qt::Key_Up, yellow},                // clYellow
        {Qt::Key_Up, QColor(0, 255, 0)},     // clLime
    };
    for (const auto& step : steps) {
        QTest::keyClick(colbox, step.key);
        EXPECT_EQ(shownCentreColour(refmark), step.swatch) << colbox->currentText().toStdString();
    }
    // The last step left lime selected, and a new marker has to take it as it would a colour
    // picked from the list.
    EXPECT_EQ(shownCentreColour(measureTo({130, 100})), QColor(0, 255, 0));
}

TEST_F(MarkColourTest, ASystemColourFollowsThePaletteInSwatchAndMarkers) {
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QApplication::palette();
    const auto setButtonFace = [](QColor face) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Button, face);
        QApplication::setPalette(palette);
    };
    setButtonFace(QColor(12, 34, 56));
    TShape* before = measureTo({130, 100});

    pickColour(driver.form().colbox, "clBtnFace");
    TShape* faced = measureTo({230, 100});
    EXPECT_EQ(shownCentreColour(refmark), QColor(12, 34, 56));
    EXPECT_EQ(shownCentreColour(faced), QColor(12, 34, 56));

    // Nothing is picked or measured after this change, so the new colour can only come from
    // looking up the palette again.
    setButtonFace(QColor(200, 10, 90));
    EXPECT_EQ(shownCentreColour(refmark), QColor(200, 10, 90));
    EXPECT_EQ(shownCentreColour(faced), QColor(200, 10, 90));
    EXPECT_EQ(shownCentreColour(before), yellow);
    QApplication::setPalette(saved);
}

} // namespace
