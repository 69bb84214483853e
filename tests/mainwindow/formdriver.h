#pragma once

#include "messagebox.h"
#include "tform1.h"

#include <QColor>
#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class QWidget;

// The main window shown on the test platform, with the user's gestures on its
// controls. Message boxes are answered OK and recorded rather than shown.
class FormDriver {
public:
    FormDriver();
    ~FormDriver();
    FormDriver(const FormDriver&) = delete;
    FormDriver& operator=(const FormDriver&) = delete;

    TForm1& form() { return *form_; }

    // A press, a move and a release on pic, in image coordinates.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton);
    void click(QWidget* control, Qt::MouseButton button = Qt::LeftButton);
    // Drops the list of colbox down and picks the entry with the mouse.
    void pickColour(const char* ident);
    // The markers made so far, oldest first.
    std::vector<TShape*> markers() const;

    // The colour on screen at a point of a control.
    QColor pixelAt(const QWidget* control, QPoint at) const;
    QColor centreOf(const QWidget* control) const;

    // Texts of columns 0 to 3 of a table row.
    std::vector<std::string> row(int index) const;

    const std::vector<MessageBoxRequest>& messageBoxes() const { return shown_; }

private:
    std::unique_ptr<TForm1> form_;
    std::vector<MessageBoxRequest> shown_;
    MessageBoxHook previousHook_;
};
