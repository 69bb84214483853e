#pragma once

#include <QByteArray>
#include <QString>

namespace pictures {

// The whole content of a picture file, read while others may read it but not write it.
// Throws PictureError "Impossible d'ouvrir le fichier ..." with the system's own
// description of the failure, in the user's language.
QByteArray readPictureFile(const QString& path);

} // namespace pictures
