/*
 * Runs an action each time a widget is shown, through an event filter that is the widget's child
 * and so is deleted with it.
 */
#include "showhook.h"

#include <QEvent>
#include <QWidget>

namespace {
class ShowHook : public QObject {
public:
    ShowHook(QWidget& widget, std::function<void()> action)
        : QObject(&widget), action_(std::move(action)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // Runs before the widget handles the event itself, which is then passed on and not
            // swallowed.
            action_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};
} // namespace

void onEachShow(QWidget& widget, std::function<void()> action) {
    new ShowHook(widget, std::move(action));
}
