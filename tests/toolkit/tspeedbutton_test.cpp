#include "messagebox.h"
#include "tspeedbutton.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

class TSpeedButtonTest : public testing::Test {
protected:
    TSpeedButtonTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setText("Etalonnage");
        // At this size the frame lines that are compared are 84 pixels long across and 27 down.
        button->setFixedSize(88, 31);
        // The window's font size, whatever the platform's default.
        QFont font = button->font();
        font.setPixelSize(11);
        button->setFont(font);
        button->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, button);
            // Logs the state as the handler finds it, so a flip that came after OnClick would show
            // up as the opposite value.
            statesSeen.push_back(button->Down());
        };
        window.show();
        // An ASSERT macro cannot be used here, because it returns from the function with an
        // expression, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint centre() const { return button->rect().center(); }

    // Declared first because the two controls below take its address as their parent. As their
    // parent it also deletes them, so nothing else may.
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
    // The handler saw true on the first click and false on the second, that is, the new state each
    // time.
    EXPECT_EQ(statesSeen, (std::vector<bool>{true, false}));
}

TEST_F(TSpeedButtonTest, OtherButtonsFlipNothingAndRunNothing) {
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(button, other, {}, centre());
        EXPECT_FALSE(button->Down());
        // Repeats the click from the down state, since a button that only ever went up on such a
        // click would pass the first check.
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
    // The window system may grant the focus later, so it is waited for before the click that must
    // not take it away.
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

// A push button of the toggle's size, caption, font and style below it in
// the same window, never focused or under the mouse either: what the style
// draws for the push buttons beside the toggle. It goes before the style it
// was given.
class PushButtonBeside {
public:
    explicit PushButtonBeside(const TSpeedButton& toggle, QWidget& window)
        : button_(new QPushButton(toggle.text(), &window)) {
        window.layout()->addWidget(button_);
        button_->setCheckable(true);
        button_->setFocusPolicy(Qt::NoFocus);
        button_->setFixedSize(toggle.size());
        button_->setFont(toggle.font());
        button_->setStyle(toggle.style());
        button_->show();
    }
    ~PushButtonBeside() { delete button_; }
    PushButtonBeside(const PushButtonBeside&) = delete;
    PushButtonBeside& operator=(const PushButtonBeside&) = delete;

    QPushButton* operator->() const { return button_; }
    QImage look() const { return button_->grab().toImage(); }

private:
    QPushButton* button_;
};

// The pixels of the outer edge, where the bevel lies in every style and the
// caption in none.
std::vector<QRgb> edgeOf(const QImage& image) {
    std::vector<QRgb> band;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1) {
                band.push_back(image.pixel(x, y));
            }
        }
    }
    return band;
}

TEST_F(TSpeedButtonTest, LooksAsThePushButtonsBesideItUpRaisedDownCheckedInEveryStyle) {
    for (const QString& name : QStyleFactory::keys()) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        button->setStyle(style.get());
        PushButtonBeside push(*button, window);

        const QImage up = button->grab().toImage();
        EXPECT_TRUE(up == push.look()) << "up, it looks otherwise than a push button";

        button->SetDown(true);
        push->setChecked(true);
        const QImage down = button->grab().toImage();
        EXPECT_TRUE(down == push.look()) << "down, it looks otherwise than a checked push button";
        button->SetDown(false);
        EXPECT_TRUE(button->grab().toImage() == up) << "up again, it looks otherwise than at first";
        button->setStyle(nullptr);
    }
}

TEST_F(TSpeedButtonTest, HeldDownByTheMouseItLooksAsAPushButtonHeldDown) {
    PushButtonBeside push(*button, window);
    const QImage up = button->grab().toImage();
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    push->setDown(true);
    const QImage held = button->grab().toImage();
    EXPECT_TRUE(held == push.look());
    EXPECT_FALSE(held == up);
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre());
    EXPECT_TRUE(button->Down());
}

TEST_F(TSpeedButtonTest, ACaptionTooWideIsCutAtTheBevel) {
    for (const QString& name : QStyleFactory::keys()) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        button->setStyle(style.get());
        button->setText(QString());
        const QImage bare = button->grab().toImage();
        button->SetDown(true);
        const QImage bareDown = button->grab().toImage();

        // Underscores draw one line across, which crosses the edges where not cut.
        button->setText("Etalonnage ________________________________________");
        EXPECT_EQ(edgeOf(button->grab().toImage()), edgeOf(bareDown)) << "down";
        button->SetDown(false);
        EXPECT_EQ(edgeOf(button->grab().toImage()), edgeOf(bare)) << "up";
        button->setStyle(nullptr);
    }
}

TEST_F(TSpeedButtonTest, AnErrorInTheHandlerIsReportedAfterTheFlip) {
    std::vector<MessageBoxRequest> shown;
    const MessageBoxHook previous = setMessageBoxHook([&](const MessageBoxRequest& request) {
        shown.push_back(request);
        return MessageResult::Ok;
    });
    button->OnClick = [](TObject*) { throw std::runtime_error("Etalonnage impossible"); };
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    // Put back before the checks, because a failing ASSERT leaves the test at once and the hook
    // refers to the local list shown.
    setMessageBoxHook(previous);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Etalonnage impossible.");
    // The exception does not undo the flip.
    EXPECT_TRUE(button->Down());
}

} // namespace
