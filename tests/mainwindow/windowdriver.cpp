/*
 * Plays the user in front of one real main window. The constructor routes message boxes to the
 * driver, then builds and shows the form. Mouse calls turn a point of a control into window
 * coordinates and send the event to the window's own handle, so Qt picks the widget that receives
 * it; keys and wheel turns go straight to a widget. The application object must be initialised
 * before a driver is made, because the form is a widget.
 */
#include "windowdriver.h"

#include "tapplication.h"
#include "timage.h"
#include "tscrollbox.h"
#include "tshape.h"
#include "tstringgrid.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

WindowDriver::WindowDriver() {
    Application->SetTitle(QStringLiteral("Scopelune"));
    // Set before the form exists, so a box raised while it is built is recorded too. The lambda
    // holds this and must not outlive the driver.
    formerHook_ = setMessageBoxHook([this](const MessageBoxRequest& request) {
        boxes_.push_back(request);
        if (answers_.empty()) {
            return MessageResult::Ok;
        }
        const MessageResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
}

WindowDriver::~WindowDriver() {
    // The form goes first, while the hook still answers, so a box raised during its destruction
    // finds the driver's queue.
    form_.reset();
    setMessageBoxHook(std::move(formerHook_));
}

QPoint WindowDriver::inWindow(QWidget* control, QPoint at) const {
    return control->mapTo(form_.get(), at);
}

void WindowDriver::press(QWidget* control, QPoint at, Qt::MouseButton button) {
    QTest::mousePress(form_->windowHandle(), button, Qt::NoModifier, inWindow(control, at));
}

void WindowDriver::move(QWidget* control, QPoint at) {
    QTest::mouseMove(form_->windowHandle(), inWindow(control, at));
}

void WindowDriver::release(QWidget* control, QPoint at, Qt::MouseButton button) {
    QTest::mouseRelease(form_->windowHandle(), button, Qt::NoModifier, inWindow(control, at));
}

void WindowDriver::click(QWidget* control, QPoint at, Qt::MouseButton button) {
    QTest::mouseClick(form_->windowHandle(), button, Qt::NoModifier, inWindow(control, at));
}

void WindowDriver::drag(QPoint from, QPoint to) {
    press(form_->pic, from);
    // From (100, 100) to (130, 140) the pointer passes (115, 120) on its way.
    move(form_->pic, (from + to) / 2);
    move(form_->pic, to);
    release(form_->pic, to);
}

void WindowDriver::clickCell(int col, int row) {
    TStringGrid* grid = form_->gril;
    // The header is drawn apart from the data rows, which start at the model's row 0.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    click(grid->viewport(), cell.center());
}

void WindowDriver::key(QWidget* control, Qt::Key key) {
    QTest::keyClick(control, key);
}

void WindowDriver::wheelTable(int steps) {
    QWidget* viewport = form_->gril->viewport();
    const QPointF at = viewport->rect().center();
    // One step is an angle delta of 120, Qt's usual wheel notch, so -2 steps give -240.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

std::vector<TShape*> WindowDriver::markers() const {
    std::vector<TShape*> found;
    for (QObject* child : form_->box->content()->children()) {
        auto* shape = qobject_cast<TShape*>(child);
        // The selection circle and the rubber band are shapes in the same parent, so they are left
        // out by address.
        if (shape && shape != form_->cercle && shape != form_->rectsel) {
            found.push_back(shape);
        }
    }
    return found;
}
