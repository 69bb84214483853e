/*
 * Wraps readWholeFile so that a failure becomes a PictureError whose text joins the absolute
 * native path and the system's trimmed reason.
 */
#include "picturefile.h"

#include "picture.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>

namespace pictures {

QByteArray readPictureFile(const QString& path) {
    QString reason;
    std::optional<QByteArray> bytes = readWholeFile(path, reason);
    if (bytes)
        return *std::move(bytes);
    // The error report puts the full stop back.
    while (reason.endsWith(u' ') || reason.endsWith(u'.') || reason.endsWith(u'\n') ||
           reason.endsWith(u'\r'))
        reason.chop(1);
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // Both markers are replaced in one pass, so a path that itself contains %2 stays intact.
    throw PictureError(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                           .arg(fullPath, reason)
                           .toStdString());
}

} // namespace pictures
