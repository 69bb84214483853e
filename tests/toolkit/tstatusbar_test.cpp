/*
 * Checks a status bar's panel widths, the clipping of its texts, its size grip and its font. The
 * fixture adds three panels in a shown window; text is then located by the dark columns of a
 * grabbed image and compared with the panel edges.
 */
#include "tstatusbar.h"

#include <QApplication>
#include <QSizeGrip>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The status bar as the window sets it up: panels of 100, 400 and 50 pixels.
class StatusBar : public testing::Test {
protected:
    void SetUp() override {
        window.resize(792, 549);
        QFont large = window.font();
        // Unlike the usual inheritance from parent to child, this size must not reach the bar; the
        // last test relies on it.
        large.setPixelSize(30);
        window.setFont(large);
        bar->setGeometry(0, 530, 792, 19);
        bar->AddPanel(100);
        bar->AddPanel(400);
        bar->AddPanel(50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Columns of the bar in which text is drawn: dark pixels in the middle
    // rows, where the panels' frames are light.
    std::vector<int> inkedColumns() const {
        const QImage shot = bar->grab().toImage();
        std::vector<int> columns;
        for (int x = 0; x < shot.width(); ++x) {
            for (int y = 5; y < 15; ++y) {
                // One dark pixel is enough, so each column is listed once and the list runs from
                // left to right.
                if (qGray(shot.pixel(x, y)) < 90) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    }

    QWidget window;
    TStatusBar* bar = new TStatusBar(&window);
};

TEST_F(StatusBar, LastPanelTakesTheRestOfTheBar) {
    EXPECT_EQ(bar->height(), 19);
    EXPECT_EQ(bar->panelRect(0), QRect(0, 0, 100, 19));
    EXPECT_EQ(bar->panelRect(1), QRect(100, 0, 400, 19));
    // Added with a width of 50, but it gets 792 - 500 = 292, and 392 once the bar is 892 wide.
    EXPECT_EQ(bar->panelRect(2), QRect(500, 0, 292, 19));
    bar->resize(892, 19);
    EXPECT_EQ(bar->panelRect(2), QRect(500, 0, 392, 19));
    EXPECT_EQ(bar->panelRect(1).width(), 400);
}

TEST_F(StatusBar, TextStartsAtThePanelsLeftEdgeAndIsCutAtItsRight) {
    // Forty letters need more than 100 pixels; only the drawing is cut, and PanelText returns them
    // all.
    bar->SetPanelText(0, QString(40, QChar('W')));
    EXPECT_EQ(bar->PanelText(0), QString(40, QChar('W')));
    const std::vector<int> inked = inkedColumns();
    ASSERT_FALSE(inked.empty());
    EXPECT_LT(inked.front(), 8);
    EXPECT_LT(inked.back(), 100);
    EXPECT_GT(inked.back(), 80);
}

TEST_F(StatusBar, EachPanelShowsItsOwnText) {
    bar->SetPanelText(2, "3 cratères");
    const std::vector<int> inked = inkedColumns();
    ASSERT_FALSE(inked.empty());
    EXPECT_GE(inked.front(), 500);
    EXPECT_LT(inked.front(), 508);
}

TEST_F(StatusBar, HasASizeGripAndKeepsTheStatusBarFont) {
    EXPECT_NE(bar->findChild<QSizeGrip*>(), nullptr);
    EXPECT_EQ(bar->font(), QApplication::font("QStatusBar"));
    EXPECT_NE(bar->font().pixelSize(), 30);
}

} // namespace
