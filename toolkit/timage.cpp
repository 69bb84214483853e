#include "timage.h"

#include "errorreport.h"
#include "tcolor.h"
#include "tscrollbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>

TImage::CanvasPainter::CanvasPainter(TImage& image) : image_(image) {
    if (image_.bitmap_.isNull()) {
        image_.bitmap_ = QImage(image_.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image_.bitmap_.fill(Qt::white);
    }
    begin(&image_.bitmap_);
}

TImage::CanvasPainter::~CanvasPainter() {
    end();
    image_.update();
}

TImage::TImage(QWidget* parent) : QWidget(TScrollBox::childParent(parent)) {
    setMouseTracking(true);
    resize(105, 105);
    picture_.OnChange = [this] {
        // A new picture takes the place of what was drawn on the canvas.
        bitmap_ = QImage();
        update();
    };
    qApp->installEventFilter(this);
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), toQColor(clBtnFace));
    if (!bitmap_.isNull()) {
        painter.drawImage(0, 0, bitmap_);
    } else if (!picture_.empty()) {
        painter.drawImage(0, 0, picture_.pixels());
    }
}

bool TImage::capturing() const {
    return QWidget::mouseGrabber() == this;
}

// Whether the pointer is over this image and over no control stacked above it.
bool TImage::isUnderPointer(const QPointF& globalPosition) const {
    QWidget* top = window();
    return top->childAt(top->mapFromGlobal(globalPosition.toPoint())) == this;
}

void TImage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    lastPressHere_ = true;
    if (event->button() == Qt::LeftButton) {
        grabMouse();
        clickPending_ = true;
    } else if (event->buttons() == event->button()) {
        clickPending_ = false;
    }
    firePress(*event);
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (capturing() || isUnderPointer(event->globalPosition())) {
        fireMove(*event);
    }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool captured = capturing();
    if (event->button() == Qt::LeftButton && captured) {
        releaseMouse();
    }
    if (captured || isUnderPointer(event->globalPosition())) {
        fireRelease(*event);
    }
}

// Qt sends the moves and the release of a gesture to the control where it
// began. Without a capture the toolkit sends them to the control under the
// pointer, so those that Qt takes elsewhere are brought here when the pointer is
// over the image. Seen on the window, before Qt hands the event to a widget,
// as is a modal window's taking over the window (endPress).
bool TImage::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWindowType() || watched != window()->windowHandle()) {
        return QWidget::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
        type == QEvent::MouseButtonRelease) {
        routeUncaptured(*static_cast<QMouseEvent*>(event));
    } else if (type == QEvent::WindowBlocked) {
        endPress();
    }
    return QWidget::eventFilter(watched, event);
}

// A modal window (a message box, the file dialog) has taken over the window in
// the middle of a press. Windows cancels the capture then, and so does the
// toolkit: a grab kept here would take the clicks meant for the box, and the
// next press on a marker after it. Qt drops the release that happens while the
// box is open, so the press is over for the image: a release after the box
// ends no gesture, and the next press starts afresh.
void TImage::endPress() {
    if (capturing()) {
        releaseMouse();
    }
    pressedHere_ = false;
    lastPressHere_ = false;
    clickPending_ = false;
}

void TImage::routeUncaptured(const QMouseEvent& event) {
    const bool underPointer = isUnderPointer(event.globalPosition());
    if (event.type() == QEvent::MouseButtonPress) {
        // The image's own press handler sets it again when the press is its own.
        lastPressHere_ = false;
        if (event.buttons() == event.button()) {
            pressedHere_ = underPointer;
        }
        return;
    }
    const bool buttonsHeld = event.buttons() != Qt::NoButton;
    if (event.type() == QEvent::MouseMove && !buttonsHeld) {
        return; // Qt delivers it to the control under the pointer itself.
    }
    if (QWidget::mouseGrabber() || pressedHere_ || !underPointer) {
        return;
    }
    // A left press elsewhere holds the capture of the control it was made on.
    if (event.button() == Qt::LeftButton || (event.buttons() & Qt::LeftButton)) {
        return;
    }
    if (event.type() == QEvent::MouseMove) {
        fireMove(event);
    } else {
        fireRelease(event);
    }
}

void TImage::firePress(const QMouseEvent& event) {
    TMouseButton button;
    if (OnMouseDown && toMouseButton(event.button(), button)) {
        const QPoint at = mapFromGlobal(event.globalPosition().toPoint());
        runHandler([&] { OnMouseDown(this, button, toShiftState(event), at.x(), at.y()); });
    }
}

void TImage::fireMove(const QMouseEvent& event) {
    if (OnMouseMove) {
        const QPoint at = mapFromGlobal(event.globalPosition().toPoint());
        runHandler([&] { OnMouseMove(this, toShiftState(event), at.x(), at.y()); });
    }
}

void TImage::fireRelease(const QMouseEvent& event) {
    TMouseButton button;
    const bool click =
        event.button() == Qt::LeftButton && clickPending_ && isUnderPointer(event.globalPosition());
    if (event.button() == Qt::LeftButton) {
        clickPending_ = false;
    }
    if (OnMouseUp && toMouseButton(event.button(), button)) {
        const QPoint at = mapFromGlobal(event.globalPosition().toPoint());
        runHandler([&] { OnMouseUp(this, button, toShiftState(event), at.x(), at.y()); });
    }
    if (click && OnClick) {
        runHandler([&] { OnClick(this); });
    }
}
