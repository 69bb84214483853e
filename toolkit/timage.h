#pragma once

#include "events.h"
#include "tpicture.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

// An image control: draws its picture unscaled at 0,0 over the button-face
// colour, or its own bitmap once something has been drawn on its canvas.
//
// Mouse events follow the capture rule of the window toolkit: a left press
// captures the mouse, so moves and the release keep coming (X, Y may then be
// negative or beyond the control) until the left button is released. Right and
// middle presses do not capture: moves and releases reach the image only while
// the pointer is over it and over no control stacked above it, wherever the
// press was made. A modal window that opens during a press ends it: the
// capture goes, as Windows cancels it when a box takes over.
class TImage : public QWidget {
    Q_OBJECT

public:
    // A TScrollBox as parent places the image on the box's content.
    explicit TImage(QWidget* parent = nullptr);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }

    // A painter on the image's bitmap, which is made blank (white) at the
    // control's size on first use and replaces the picture from then on. The
    // image repaints when the painter is destroyed.
    class CanvasPainter : public QPainter {
    public:
        explicit CanvasPainter(TImage& image);
        ~CanvasPainter();
        CanvasPainter(const CanvasPainter&) = delete;
        CanvasPainter& operator=(const CanvasPainter&) = delete;

    private:
        TImage& image_;
    };
    CanvasPainter Canvas() { return CanvasPainter(*this); }
    // What the canvas holds; null until the canvas is first used.
    const QImage& canvasBitmap() const { return bitmap_; }

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // A left press and release both over the image.
    TNotifyEvent OnClick;

    // Whether the latest press in the window, with any button, was made on the
    // image and is not over yet: a release can reach the image after a press
    // made elsewhere, or after a modal window opened during the press ended it.
    bool LastPressWasHere() const { return lastPressHere_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool capturing() const;
    bool isUnderPointer(const QPointF& globalPosition) const;
    void firePress(const QMouseEvent& event);
    void fireMove(const QMouseEvent& event);
    void fireRelease(const QMouseEvent& event);
    void routeUncaptured(const QMouseEvent& event);
    void endPress();

    TPicture picture_;
    QImage bitmap_;
    // Whether the last first press in this window was made on the image, so
    // that Qt's own delivery already brings its moves and release here.
    bool pressedHere_ = false;
    bool lastPressHere_ = false;
    bool clickPending_ = false;
};
