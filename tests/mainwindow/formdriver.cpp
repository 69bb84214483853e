/*
 * Runs the main window for a test and plays the user's gestures on it. The constructor installs a
 * message box hook, then builds and shows the form; the gestures send mouse events to its
 * controls, and the remaining methods read markers, pixels and table texts back from the same
 * form.
 */
#include "formdriver.h"

#include "measurements.h"
#include "tcolorbox.h"
#include "timage.h"
#include "tscrollbox.h"
#include "tshape.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

FormDriver::FormDriver() {
    // Installed before the form exists, so a message box raised while it is built is recorded as
    // well. The hook captures this, which is why the driver cannot be copied.
    previousHook_ = setMessageBoxHook([this](const MessageBoxRequest& request) {
        shown_.push_back(request);
        return MessageResult::Ok;
    });
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
}

FormDriver::~FormDriver() {
    // The form goes first, while Form1 still points to it and the hook still answers; only then
    // are the global pointer cleared and the previous hook put back.
    form_.reset();
    Form1 = nullptr;
    setMessageBoxHook(previousHook_);
}

void FormDriver::drag(QPoint from, QPoint to, Qt::MouseButton button) {
    TImage* pic = form_->pic;
    QTest::mousePress(pic, button, {}, from);
    // The move comes before the release, so the picture sees the pointer arrive at the end point
    // with the button's press still open.
    QTest::mouseMove(pic, to);
    QTest::mouseRelease(pic, button, {}, to);
}

void FormDriver::click(QWidget* control, Qt::MouseButton button) {
    QTest::mouseClick(control, button, {}, control->rect().center());
}

void FormDriver::pickColour(const char* ident) {
    TColorBox* colbox = form_->colbox;
    const int row = colbox->findText(QString::fromLatin1(ident));
    ASSERT_GE(row, 0) << ident;
    colbox->showPopup();
    QAbstractItemView* list = colbox->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex entry = list->model()->index(row, 0);
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    // Waits for the list to close, so that later steps do not meet an open popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }));
}

std::vector<TShape*> FormDriver::markers() const {
    std::vector<TShape*> result;
    // The overlays of the view have names; the markers have none.
    for (TShape* shape : form_->box->findChildren<TShape*>()) {
        if (shape->objectName().isEmpty()) {
            result.push_back(shape);
        }
    }
    return result;
}

QColor FormDriver::pixelAt(const QWidget* control, QPoint at) const {
    // Draws the whole window and maps the point into it, so whatever covers the control there is
    // seen too.
    return form_->grab().toImage().pixelColor(control->mapTo(form_.get(), at));
}

QColor FormDriver::centreOf(const QWidget* control) const {
    return pixelAt(control, QPoint(control->width() / 2, control->height() / 2));
}

std::vector<std::string> FormDriver::row(int index) const {
    std::vector<std::string> texts;
    for (int column = 0; column < 4; ++column) {
        // The table is addressed by column first, then row.
        texts.push_back(form_->measurements().cell(column, index));
    }
    return texts;
}
