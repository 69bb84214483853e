/*
 * Watches the whole application for modal windows being shown and gives each one a single answer.
 * eventFilter notices the window and queues answer(), which clicks or presses Escape inside
 * record() and then closes whatever is still open. Both Qt's windows and the system's go through
 * record(), which runs beforeAnswer first, then the answer, and only then adds the entry to
 * shown_.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

ModalAnswerer::ModalAnswerer() {
    qApp->installEventFilter(this);
}

ModalAnswerer::~ModalAnswerer() {
    qApp->removeEventFilter(this);
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal()) {
            // Shown, but its modal loop has yet to start: answer from within it.
            QPointer<QWidget> shown(window);
            // The window may be destroyed before the queued call runs, and the QPointer then reads
            // as null and answer() returns. With `this` as context, Qt drops the call if the
            // answerer goes first.
            QMetaObject::invokeMethod(
                this, [this, shown] { answer(shown); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {
QAbstractButton* buttonOfRole(QWidget* window, QDialogButtonBox::ButtonRole role) {
    for (auto* buttons : window->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == role && button->isVisible()) {
                return button;
            }
        }
    }
    return nullptr;
}
} // namespace

void ModalAnswerer::answer(QWidget* window) {
    if (!window || !window->isVisible()) {
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(window);
    Shown shown{window->windowTitle(), box ? box->text() : QString()};
    // The click or key may destroy the window, so what follows looks at it through this pointer.
    QPointer<QWidget> open(window);
    record(shown, InputRoute::ThroughQt, [&] {
        if (way == Way::EscapeKey) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (QAbstractButton* button = buttonOfRole(window, role)) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(window, button->rect().center()));
        }
        return !open || !open->isVisible();
    });
    // Reached with the window still open when no visible button had the role or the input went
    // elsewhere. The entry is already recorded with closedAtOnce false, so rejecting here does not
    // hide the failure.
    if (open && open->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(open.data())) {
            dialog->reject();
        }
    }
}

void ModalAnswerer::answerSystemWindow(const QString& caption,
                                       const std::function<bool()>& answerIt) {
    record({caption, QString()}, InputRoute::ThroughTheSystem, answerIt);
}

void ModalAnswerer::record(Shown shown, InputRoute route, const std::function<bool()>& answerIt) {
    if (beforeAnswer) {
        beforeAnswer(route);
    }
    shown.closedAtOnce = answerIt();
    shown_.push_back(shown);
}
