#include "messagebox.h"

#include "windowcaption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

namespace {
MessageBoxHook& currentHook() {
    static MessageBoxHook hook;
    return hook;
}
} // namespace

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    // The moved-from hook has no specified content, so it must be assigned before it is used
    // again.
    MessageBoxHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

MessageResult showMessageBox(const MessageBoxRequest& request) {
    if (currentHook()) {
        return currentHook()(request);
    }
    QMessageBox box(request.icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
                    request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.addButton(QMessageBox::Ok);
    if (request.buttons == MessageButtons::OkCancel) {
        box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // An empty caption must stay empty rather than fall back to the program's name.
    if (request.caption.isEmpty()) {
        setEmptyCaption(box);
    }
    // Plain buttons, as the program's boxes have, whatever icons a desktop's
    // theme gives dialog buttons.
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
    }
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageResult::Ok
                                                              : MessageResult::Cancel;
}
