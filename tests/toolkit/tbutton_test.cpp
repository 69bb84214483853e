/*
 * Sends key presses to a button and to a line edit beside it in one shown window, and counts the
 * clicks that result. The fixture's OnClick handler adds to a shared counter. Before sending keys,
 * each test waits until the intended widget has the focus.
 */
#include "tbutton.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class TButtonTest : public testing::Test {
protected:
    TButtonTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->SetCaption(QStringLiteral("Ouvrir image"));
        button->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        };
        window.show();
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which does not
        // compile in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void focus(QWidget* widget) {
        widget->setFocus();
        // Focus may arrive only after events are processed, hence the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    TButton* button = new TButton(&window);
    int clicks = 0;
};

TEST_F(TButtonTest, KeysOnTheFocusedButton) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {
        {"space", Qt::Key_Space, {}, 1},
        {"return", Qt::Key_Return, {}, 1},
        {"enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"control and return", Qt::Key_Return, Qt::ControlModifier, 0},
        {"a letter", Qt::Key_A, {}, 0},
        {"escape", Qt::Key_Escape, {}, 0},
    };
    focus(button);
    for (const auto& c : cases) {
        // Each row states its own count, so the previous row's clicks are dropped.
        clicks = 0;
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_TRUE(button->hasFocus()) << c.name;
    }
}

TEST_F(TButtonTest, ReturnElsewhereDoesNotClickIt) {
    focus(edit);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
}

} // namespace
