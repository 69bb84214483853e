#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The open-picture dialog: Qt's own file dialog with the list of picture types,
// a preview of the file under selection, and the memory of the last file the
// user confirmed and of its type entry.
class TOpenPictureDialog : public QObject {
    Q_OBJECT

public:
    explicit TOpenPictureDialog(QWidget* owner = nullptr);

    // Runs the dialog modally; true when the user confirmed a file name, which
    // need not exist.
    bool Execute();
    // The full path of the last confirmed file as the system writes it, with
    // backslashes on Windows; empty until one was.
    QString FileName() const;

    // Tests answer the dialog through this hook instead of a modal loop: it
    // gets the dialog, shown and set up, and accepts or rejects it itself.
    using Answer = std::function<void(QFileDialog& dialog)>;
    static void setAnswerForTests(Answer answer);

private:
    QWidget* owner_;
    QString fileName_;
    int filterIndex_ = 0;
};
