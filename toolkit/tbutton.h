#pragma once

#include "events.h"

#include <QPushButton>

// A push button. OnClick runs after a click with the left button, or a press of
// the space, return or enter key while it has the focus. With WordWrap the caption breaks onto
// as many lines as the button's width needs, centred.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }

    void SetWordWrap(bool wrap);
    bool WordWrap() const { return wordWrap_; }

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    bool wordWrap_ = false;
};
