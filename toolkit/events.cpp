/*
 * Translates Qt mouse buttons and event state into the types that the handlers take.
 */
#include "events.h"

#include <QMouseEvent>

// On false, result keeps its old value, so the caller must test the return before using it.
bool toMouseButton(Qt::MouseButton button, TMouseButton& result) {
    switch (button) {
    case Qt::LeftButton:
        result = mbLeft;
        return true;
    case Qt::RightButton:
        result = mbRight;
        return true;
    case Qt::MiddleButton:
        result = mbMiddle;
        return true;
    default:
        return false;
    }
}

TShiftState toShiftState(const QMouseEvent& event) {
    unsigned flags = 0;
    const Qt::KeyboardModifiers keys = event.modifiers();
    // For a press, buttons() includes the button that caused the event; for a release it does not.
    const Qt::MouseButtons buttons = event.buttons();
    if (keys & Qt::ShiftModifier)
        flags |= ssShift;
    if (keys & Qt::AltModifier)
        flags |= ssAlt;
    if (keys & Qt::ControlModifier)
        flags |= ssCtrl;
    if (buttons & Qt::LeftButton)
        flags |= ssLeft;
    if (buttons & Qt::RightButton)
        flags |= ssRight;
    if (buttons & Qt::MiddleButton)
        flags |= ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick)
        flags |= ssDouble;
    return TShiftState(flags);
}
