#include "tspeedbutton.h"

#include "errorreport.h"

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    // A checkable Qt button already flips on a left click completed over it
    // only, and reports the click after the flip.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        runHandler([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    });
}

bool TSpeedButton::Down() const {
    return isChecked();
}

void TSpeedButton::SetDown(bool down) {
    setChecked(down);
}
