#pragma once

#include "pictures/picture.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// The picture held by an image control: at most one picture, none at start.
// A load that fails throws PictureError and leaves the current picture as it was.
class TPicture {
public:
    // Reads the file with the reader registered for its extension.
    void LoadFromFile(const QString& path);

    bool empty() const { return picture_.pixels.isNull(); }
    // The size the reader reports, which may exceed what can be seen.
    QSize size() const { return picture_.size; }
    int Width() const { return picture_.size.width(); }
    int Height() const { return picture_.size.height(); }
    // The visible part, at most visibleLimit x visibleLimit, drawn unscaled at 0,0.
    const QImage& pixels() const { return picture_.pixels; }

    // Called after every change of the picture, so that its control repaints.
    std::function<void()> OnChange;

private:
    pictures::DecodedPicture picture_;
};
