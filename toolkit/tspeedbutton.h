#pragma once

#include "events.h"

#include <QToolButton>

// A speed button used as a toggle: each left click (press and release over it)
// flips it between up and down, then runs OnClick. Other buttons and a release
// outside do nothing. It never takes the keyboard focus. It is drawn by the
// style as the push buttons beside it are: raised up, sunken with the style's
// checked look down, sunken while the mouse holds it.
class TSpeedButton : public QToolButton {
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    bool Down() const;
    // Sets the state without running OnClick.
    void SetDown(bool down);

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
};
