#pragma once

#include <QLabel>

// A static text that takes the size of its caption (width of the text, height
// of the font's line).
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
};
