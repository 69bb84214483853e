#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The open-picture dialog: the list of picture types, a preview of the file
// under selection, and the memory of the last file the user confirmed and of
// its type entry.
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

private:
    QWidget* owner_;
    QString fileName_;
    int filterIndex_ = 0;
};
