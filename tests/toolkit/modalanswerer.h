#pragma once

#include <QDialogButtonBox>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Answers the modal windows that open while it lives as a person would: once
// one shows, a single click on its button of the chosen role, sent through the
// window system so that a mouse grab left on another window takes it, or the
// Escape key. A window that this did not close is closed all the same
// (rejected), so that the test goes on and says so instead of waiting for ever.
class ModalAnswerer : public QObject {
public:
    struct Shown {
        QString caption;
        QString text; // a message box's text
        bool closedAtOnce = false;
    };
    enum class Way { Click, EscapeKey };

    ModalAnswerer();
    ~ModalAnswerer() override;

    // How the next windows are answered.
    Way way = Way::Click;
    QDialogButtonBox::ButtonRole role = QDialogButtonBox::AcceptRole;
    // What the user does once the window shows, before answering it (releasing
    // a button still held, for one).
    std::function<void()> beforeAnswer;

    const std::vector<Shown>& shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QWidget* window);

    std::vector<Shown> shown_;
};
