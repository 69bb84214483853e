#pragma once

#include <QWidget>

class QLabel;

// The preview pane of the open-picture dialog: the whole picture scaled down to
// fit, its proportions kept, and its size in pixels; empty for a file that does not load.
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(QWidget* parent = nullptr);

    void showFile(const QString& path);

    // What is shown, for tests: the scaled picture (null when empty) and the size text.
    QPixmap shownPicture() const;
    QString sizeText() const;

private:
    QLabel* picture_;
    QLabel* size_;
};
