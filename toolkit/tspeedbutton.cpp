#include "tspeedbutton.h"

#include "errorreport.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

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

void TSpeedButton::paintEvent(QPaintEvent* event) {
    if (!isChecked()) {
        QToolButton::paintEvent(event);
        return;
    }
    // Most styles draw a checked tool button barely darker than a raised one;
    // a down speed button must be told apart at a glance.
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.button());
    const QBrush pattern(colours.light().color(), Qt::Dense4Pattern);
    qDrawWinButton(&painter, rect(), colours, true, &pattern);
    // The caption sinks with the face, one pixel down and to the right.
    style()->drawItemText(&painter, rect().translated(1, 1), Qt::AlignCenter | Qt::TextShowMnemonic,
                          colours, isEnabled(), text(), QPalette::ButtonText);
}
