/*
 * Tests the cometalon button through mouse input on the main window. Clicks are checked by the
 * button's Down state and the pointer shape over the picture, drags by the rows they add to the
 * measurement table. Each test gets its own WindowDriver and so begins with the button up and the
 * cross pointer.
 */
#include "windowdriver.h"

#include "measurements.h"
#include "timage.h"
#include "tshape.h"
#include "tspeedbutton.h"

#include <gtest/gtest.h>

namespace {

class CalibrationTest : public testing::Test {
protected:
    Qt::CursorShape pointerOverPicture() { return driver.form().pic->cursor().shape(); }
    std::vector<std::string> row(int index) {
        std::vector<std::string> texts;
        for (int column = 0; column < 4; ++column) {
            texts.push_back(driver.form().measurements().cell(column, index));
        }
        return texts;
    }

    // Must stay declared before cometalon, whose initialiser takes the button from the driver's
    // form.
    WindowDriver driver;
    TSpeedButton* cometalon = driver.form().cometalon;
};

TEST_F(CalibrationTest, FirstClickDownWithTheUpArrowSecondUpKeepingIt) {
    EXPECT_FALSE(cometalon->Down());
    EXPECT_EQ(pointerOverPicture(), Qt::CrossCursor);

    driver.click(cometalon, cometalon->rect().center());
    EXPECT_TRUE(cometalon->Down());
    EXPECT_EQ(pointerOverPicture(), Qt::UpArrowCursor);

    // Releasing the button does not bring the cross back: the pointer changes on the first click
    // only.
    driver.click(cometalon, cometalon->rect().center());
    EXPECT_FALSE(cometalon->Down());
    EXPECT_EQ(pointerOverPicture(), Qt::UpArrowCursor);

    driver.click(cometalon, cometalon->rect().center());
    EXPECT_TRUE(cometalon->Down());
    EXPECT_EQ(pointerOverPicture(), Qt::UpArrowCursor);
}

TEST_F(CalibrationTest, OtherButtonsFlipNothingAndChangeNoPointer) {
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        driver.click(cometalon, cometalon->rect().center(), button);
        EXPECT_FALSE(cometalon->Down());
        EXPECT_EQ(pointerOverPicture(), Qt::CrossCursor);
    }
    EXPECT_FALSE(cometalon->hasFocus());
}

TEST_F(CalibrationTest, AMeasurementGivesTheSameRowInEitherState) {
    const QPoint from(100, 100);
    const QPoint to(130, 140);
    // The same drag is made three times, with the button up, down and up again, filling rows 1 to
    // 3.
    driver.drag(from, to);
    driver.click(cometalon, cometalon->rect().center());
    driver.drag(from, to);
    driver.click(cometalon, cometalon->rect().center());
    driver.drag(from, to);

    const std::vector<std::string> first = row(1);
    // The first two columns hold the point where the drag ended, (130, 140), not where it began.
    EXPECT_EQ(first[0], "130");
    EXPECT_EQ(first[1], "140");
    for (int r = 2; r <= 3; ++r) {
        const std::vector<std::string> texts = row(r);
        // Only columns 0 to 2 can be equal; column 3 holds the row's own number, so it is checked
        // separately against "2" and "3".
        EXPECT_EQ(std::vector(texts.begin(), texts.begin() + 3),
                  std::vector(first.begin(), first.begin() + 3))
            << "row " << r;
        EXPECT_EQ(texts[3], std::to_string(r));
    }
    EXPECT_EQ(driver.form().measurements().cratcount(), 3);
    // Over the markers the pointer is the ordinary arrow, whatever the toggle.
    for (TShape* marker : driver.markers()) {
        EXPECT_EQ(marker->cursor().shape(), Qt::ArrowCursor);
    }
}

} // namespace
