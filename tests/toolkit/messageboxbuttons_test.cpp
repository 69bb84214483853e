// The buttons of the program's message boxes carry no icon, even where the
// style, following the desktop's theme, gives dialog buttons icons.
#include "messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A style as a desktop theme makes it, whose dialog buttons have icons.
class ButtonIconsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Long enough for a loaded machine to show the box.
constexpr std::chrono::seconds showDeadline(30);

struct ShownButtons {
    int count = 0;
    int withIcons = 0;
};

// Shows the box for real, counts its buttons and those with an icon once it is
// up, then answers OK; a box that never shows is given up at the deadline.
ShownButtons buttonsOf(MessageButtons buttons) {
    ShownButtons seen;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        look.stop();
        for (QAbstractButton* button : box->buttons()) {
            ++seen.count;
            seen.withIcons += !button->icon().isNull();
        }
        box->button(QMessageBox::Ok)->click();
    });
    QTimer::singleShot(showDeadline, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    look.start();
    showMessageBox({QStringLiteral("Supprimer ce point?"), QStringLiteral("Scopelune"), buttons});
    return seen;
}

TEST(MessageBoxButtons, CarryNoIconWhereTheStyleGivesDialogButtonsIcons) {
    ButtonIconsStyle* style = new ButtonIconsStyle; // the application takes it
    QApplication::setStyle(style);
    // The style does give a standard button an icon of its own.
    QDialogButtonBox plain(QDialogButtonBox::Ok);
    ASSERT_FALSE(plain.button(QDialogButtonBox::Ok)->icon().isNull());

    const struct {
        MessageButtons buttons;
        int count;
    } cases[] = {{MessageButtons::Ok, 1}, {MessageButtons::OkCancel, 2}};
    for (const auto& c : cases) {
        const ShownButtons seen = buttonsOf(c.buttons);
        EXPECT_EQ(seen.count, c.count) << "the box was not shown, or with other buttons";
        EXPECT_EQ(seen.withIcons, 0);
    }
}

} // namespace
