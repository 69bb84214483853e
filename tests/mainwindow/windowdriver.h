#pragma once

#include "messagebox.h"
#include "tform1.h"

#include <QPoint>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class QWidget;
class TShape;

// Runs a fresh main window for one test and drives it with mouse and key
// events sent through its window, as Qt delivers the user's input. Message
// boxes are answered from a queue (OK once it is empty) and recorded.
class WindowDriver {
public:
    WindowDriver();
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    TForm1& form() { return *form_; }
    template <class Control> Control* control(const char* name) const {
        return form_->findChild<Control*>(QLatin1String(name));
    }

    // Mouse input at a point of a control, in that control's own coordinates.
    void press(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void move(QWidget* control, QPoint at);
    void release(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void click(QWidget* control, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // A whole measuring drag with the left button over pic, in image coordinates.
    void drag(QPoint from, QPoint to);

    // Clicks the cell of the table, row 1 being the first data row.
    void clickCell(int col, int row);
    void key(QWidget* control, Qt::Key key);
    // One step of the mouse wheel over the table: +1 away from the user, -1 towards.
    void wheelTable(int steps);

    // The markers on the picture, in the order made (hidden ones included).
    std::vector<TShape*> markers() const;

    void answerNext(MessageResult answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }

private:
    QPoint inWindow(QWidget* control, QPoint at) const;

    std::unique_ptr<TForm1> form_;
    MessageBoxHook formerHook_;
    std::deque<MessageResult> answers_;
    std::vector<MessageBoxRequest> boxes_;
};
