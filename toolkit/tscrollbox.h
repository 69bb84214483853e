#pragma once

#include <QPoint>
#include <QScrollArea>

// A scrollable view whose children (the picture and its overlays) live on one
// content widget. Overlays are placed in view coordinates: their position on the
// content minus the current scroll position, so they move with the picture.
class TScrollBox : public QScrollArea {
    Q_OBJECT

public:
    explicit TScrollBox(QWidget* parent = nullptr);

    // The widget that holds the box's children and scrolls; sized to the images on it.
    QWidget* content() const { return content_; }

    // Scroll positions; 0 while the bar is hidden, since its range is then empty.
    int HorzScrollBarPosition() const;
    int VertScrollBarPosition() const;
    void SetHorzScrollBarPosition(int position);
    void SetVertScrollBarPosition(int position);
    QPoint scrollPosition() const { return {HorzScrollBarPosition(), VertScrollBarPosition()}; }

    // The parent a child of `parent` really gets: the content widget for a box.
    static QWidget* childParent(QWidget* parent);
    // The box whose content widget is `content`, or nullptr.
    static TScrollBox* holding(const QWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitContent();

    QWidget* content_;
};
