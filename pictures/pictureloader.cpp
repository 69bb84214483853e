/*
 * Picks a format by the file's extension alone, reads the whole file into memory, then hands the
 * bytes to that format's function.
 */
#include "pictureloader.h"

#include "picturefile.h"
#include "pictureformats.h"

#include <QFileInfo>

namespace pictures {

QString pictureExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.b.JPG" gives "JPG" with its case kept, since findPictureFormat ignores case; "photo."
    // gives an empty text.
    return dot < 0 ? QString() : name.mid(dot + 1);
}

namespace {

const PictureFormat& formatOf(const QString& path) {
    const QString extension = pictureExtension(path);
    const PictureFormat* format = findPictureFormat(extension);
    if (!format)
        throw PictureError(QStringLiteral("Extension de fichier image inconnue (.%1)")
                               .arg(extension)
                               .toStdString());
    return *format;
}

} // namespace

DecodedPicture loadPicture(const QString& path) {
    return formatOf(path).read(readPictureFile(path));
}

DecodedPicture previewPicture(const QString& path, QSize bound, std::stop_token abandon) {
    const PictureFormat& format = formatOf(path);
    // The format is found first, so an unknown extension throws before the file is opened. The
    // stop token plays no part in this read.
    const QByteArray bytes = readPictureFile(path);
    return format.preview(bytes, bound, std::move(abandon));
}

} // namespace pictures
