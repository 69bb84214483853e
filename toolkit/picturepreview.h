#pragma once

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;

// The preview pane of the open-picture dialog: the whole picture scaled down to
// fit, its proportions kept, and its size in pixels; empty for a file that does
// not load. Previews are made away from the window's thread, so that a slow one
// never holds up the dialog; only the one of the file asked for last is shown.
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(QWidget* parent = nullptr);
    ~PicturePreview() override;

    // Empties the pane and starts making the preview of `path`, shown once made
    // unless another file is asked for first.
    void showFile(const QString& path);

    // What is shown, for tests: the scaled picture (null when empty) and the size text.
    QPixmap shownPicture() const;
    QString sizeText() const;

    // Waits until every preview asked for of any pane has been made or dropped,
    // for tests; false when that takes longer than `msecs`.
    static bool waitForPreviews(int msecs);
    // Whether a preview of any pane is still being made or waits its turn.
    static bool previewsUnderWay();

signals:
    // A preview was made and is now shown; `path` is the file it shows.
    void previewShown(const QString& path);

private:
    QLabel* picture_;
    QLabel* size_;
    // Set once the preview being made is no longer wanted.
    std::shared_ptr<std::atomic<bool>> superseded_;
};
