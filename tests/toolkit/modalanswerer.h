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
// The system's own windows, which Qt does not see, are answered through their
// controls by whoever sees them open (answerSystemWindow).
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
    // How the user's input reaches the window being answered: Qt's own
    // windows take it through Qt, the system's own through the system, which
    // hands none of it to the owner it has disabled.
    enum class InputRoute { ThroughQt, ThroughTheSystem };
    // What the user does once the window shows, before answering it (releasing
    // a button still held, for one).
    std::function<void(InputRoute route)> beforeAnswer;

    const std::vector<Shown>& shown() const { return shown_; }

    // Answers a modal window that Qt did not make (the system's own dialog)
    // in the same turn: `answerIt` answers it as `way` and `role` ask, through
    // the window's own controls, and says whether the window has gone.
    void answerSystemWindow(const QString& caption, const std::function<bool()>& answerIt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QWidget* window);
    void record(Shown shown, InputRoute route, const std::function<bool()>& answerIt);

    std::vector<Shown> shown_;
};
