#pragma once

#include <Qt>

#include <functional>

class QObject;
class QMouseEvent;

// The control that raised an event.
using TObject = QObject;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The keys and mouse buttons held during an event.
enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr explicit TShiftState(unsigned flags) : flags_(flags) {}
    constexpr bool contains(TShiftFlag flag) const { return (flags_ & flag) != 0; }
    constexpr unsigned flags() const { return flags_; }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
    unsigned flags_ = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// The buttons of a Qt mouse event as the handlers see them. Returns false for a
// button the handlers do not know (back, forward...).
bool toMouseButton(Qt::MouseButton button, TMouseButton& result);
TShiftState toShiftState(const QMouseEvent& event);
