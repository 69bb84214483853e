#include "tspeedbutton.h"

#include "errorreport.h"

#include <QStyleOptionButton>
#include <QStylePainter>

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

void TSpeedButton::paintEvent(QPaintEvent*) {
    // A tool button's own look is a flat one in most styles: the toggle is
    // drawn as a push button instead, so that the side panel has one look.
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isChecked()) {
        option.state |= QStyle::State_On;
    }
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}
