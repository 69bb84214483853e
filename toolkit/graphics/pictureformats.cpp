/*
 * Ties file extensions to the functions that decode them, in one table built on first use and
 * shared by later calls.
 */
#include "pictureformats.h"

#include "bmpreader.h"
#include "icoreader.h"
#include "jpegreader.h"
#include "metafile/metafile.h"

namespace graphics {

const std::vector<PictureFormat>& pictureFormats() {
    static const std::vector<PictureFormat> formats{
        {"wmf", QStringLiteral("Métafichiers"), readMetafile},
        {"emf", QStringLiteral("Métafichiers évolués"), readMetafile},
        {"ico", QStringLiteral("Icônes"), readIcon},
        {"bmp", QStringLiteral("Bitmaps"), readBitmap},
        {"jpeg", QStringLiteral("Fichier image JPEG"), readJpeg},
        {"jpg", QStringLiteral("Fichier image JPEG"), readJpeg},
    };
    return formats;
}

// Case is ignored, so "JPG" finds the jpg row, but ".jpg" with its dot gives null. The pointer
// stays valid because the static table is const.
const PictureFormat* findPictureFormat(const QString& extension) {
    for (const PictureFormat& format : pictureFormats()) {
        if (format.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

} // namespace graphics
