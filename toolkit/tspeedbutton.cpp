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

void TSpeedButton::paintEvent(QPaintEvent*) {
    // Both states are drawn here, not by the style, which would give a modern
    // button up and barely a change down: up and down are one control in one
    // look, whatever the platform's style. Held down by the mouse it sinks;
    // once down it also shows the checked pattern, told apart at a glance.
    const bool sunken = isChecked() || isDown();
    QPainter painter(this);
    const QPalette& colours = palette();
    const QBrush face =
        isChecked() ? QBrush(colours.light().color(), Qt::Dense4Pattern) : colours.button();
    if (isChecked()) {
        painter.fillRect(rect(), colours.button());
    }
    qDrawWinButton(&painter, rect(), colours, sunken, &face);
    // The caption sinks with the face, one pixel down and to the right, and a
    // caption too wide is cut at the bevel rather than drawn over it.
    painter.setClipRect(rect().adjusted(2, 2, -2, -2));
    const QRect caption = sunken ? rect().translated(1, 1) : rect();
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, colours,
                          isEnabled(), text(), QPalette::ButtonText);
}
