#include "tbutton.h"

#include "errorreport.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            if (OnClick) {
                OnClick(this);
            }
        });
    });
}

void TButton::SetCaption(const QString& caption) {
    caption_ = caption;
    // The accessible name follows the caption also when the button draws it itself.
    setAccessibleName(caption);
    setText(wordWrap_ ? QString() : caption);
    update();
}

void TButton::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    SetCaption(caption_);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // Qt clicks only a default button on return; here the focused button is
    // the one return clicks, as space does.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::paintEvent(QPaintEvent* event) {
    if (!wordWrap_) {
        QPushButton::paintEvent(event);
        return;
    }
    // Qt's push button draws its text on one line; draw the frame without text
    // and the caption wrapped inside the style's content area.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(),
                         caption_, QPalette::ButtonText);
}
