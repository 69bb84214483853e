#pragma once

#include "picture.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace pictures {

using PictureReader = DecodedPicture (*)(const QByteArray& bytes);
// The whole picture, made small while it is read, for showing within `bound`;
// throws PreviewAbandoned once `abandon` is asked to stop.
using PicturePreviewer = DecodedPicture (*)(const QByteArray& bytes, QSize bound,
                                            std::stop_token abandon);

// A file format the picture loader knows, chosen by the file's extension.
struct PictureFormat {
    QString extension; // lower case, without the full stop
    QString description;
    PictureReader read;
    PicturePreviewer preview;
};

// Every format, in the order of its registration.
const std::vector<PictureFormat>& pictureFormats();

// The format registered for an extension, compared without regard to case; null when none is.
const PictureFormat* findPictureFormat(const QString& extension);

} // namespace pictures
