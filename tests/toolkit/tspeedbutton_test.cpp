#include "messagebox.h"
#include "tspeedbutton.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class TSpeedButtonTest : public testing::Test {
protected:
    TSpeedButtonTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setText("Etalonnage");
        button->setFixedSize(88, 31);
        button->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, button);
            statesSeen.push_back(button->Down());
        };
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint centre() const { return button->rect().center(); }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    TSpeedButton* button = new TSpeedButton(&window);
    std::vector<bool> statesSeen;
};

TEST_F(TSpeedButtonTest, EachLeftClickFlipsItBeforeOnClickRuns) {
    EXPECT_FALSE(button->Down());
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    EXPECT_TRUE(button->Down());
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(statesSeen, (std::vector<bool>{true, false}));
}

TEST_F(TSpeedButtonTest, OtherButtonsFlipNothingAndRunNothing) {
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(button, other, {}, centre());
        EXPECT_FALSE(button->Down());
        button->SetDown(true);
        QTest::mouseClick(button, other, {}, centre());
        EXPECT_TRUE(button->Down());
        button->SetDown(false);
    }
    EXPECT_TRUE(statesSeen.empty());
}

TEST_F(TSpeedButtonTest, AReleaseOutsideFlipsNothing) {
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    QTest::mouseMove(button, QPoint(-20, -20));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(button->Down());
    EXPECT_TRUE(statesSeen.empty());
}

TEST_F(TSpeedButtonTest, NeverTakesTheKeyboardFocus) {
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    EXPECT_TRUE(edit->hasFocus());
    // Tab does not stop on it either.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(TSpeedButtonTest, SettingTheStateRunsNothing) {
    button->SetDown(true);
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(statesSeen.empty());
}

// Whether every pixel of the area is the button face or the highlight, each
// beside one of the other kind: the checked pattern.
bool showsCheckedPattern(const QImage& image, const QPalette& colours, const QRect& area) {
    const QRgb face = colours.color(QPalette::Button).rgb();
    const QRgb light = colours.color(QPalette::Light).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if ((pixel != face && pixel != light) || pixel == image.pixel(x + 1, y)) {
                return false;
            }
        }
    }
    return true;
}

int darkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixelColor(x, y).lightness() < 80;
        }
    }
    return count;
}

TEST_F(TSpeedButtonTest, DownIsDrawnSunkenInTheCheckedPattern) {
    const QPalette& colours = button->palette();
    // A band of the face above the caption, and the inside of the frame.
    const QRect face(3, 3, button->width() - 7, 3);
    const QRect inside = button->rect().adjusted(2, 2, -2, -2);

    const QImage up = button->grab().toImage();
    EXPECT_FALSE(showsCheckedPattern(up, colours, face));

    button->SetDown(true);
    const QImage down = button->grab().toImage();
    EXPECT_TRUE(showsCheckedPattern(down, colours, face));
    // Sunken: shadowed along the top and left, lit along the bottom and right.
    const int right = down.width() - 1, bottom = down.height() - 1;
    const QRgb shadow = colours.color(QPalette::Shadow).rgb();
    const QRgb light = colours.color(QPalette::Light).rgb();
    EXPECT_EQ(down.pixel(0, bottom / 2), shadow);
    EXPECT_EQ(down.pixel(right / 2, 0), shadow);
    EXPECT_EQ(down.pixel(right, bottom / 2), light);
    EXPECT_EQ(down.pixel(right / 2, bottom), light);
    // The caption is drawn on the face.
    EXPECT_GT(darkPixels(down, inside), 20);

    button->SetDown(false);
    EXPECT_FALSE(showsCheckedPattern(button->grab().toImage(), colours, face));
}

TEST_F(TSpeedButtonTest, AnErrorInTheHandlerIsReportedAfterTheFlip) {
    std::vector<MessageBoxRequest> shown;
    const MessageBoxHook previous = setMessageBoxHook([&](const MessageBoxRequest& request) {
        shown.push_back(request);
        return MessageResult::Ok;
    });
    button->OnClick = [](TObject*) { throw std::runtime_error("Etalonnage impossible"); };
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    setMessageBoxHook(previous);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Etalonnage impossible.");
    EXPECT_TRUE(button->Down());
}

} // namespace
