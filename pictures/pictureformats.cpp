/*
 * Ties each file extension to a description and to the functions that read and preview it, and
 * searches that table by extension.
 */
#include "pictureformats.h"

#include "pictures/bitmap/bmpreader.h"
#include "pictures/icon/icoreader.h"
#include "pictures/jpeg/jpegreader.h"
#include "pictures/metafile/metafile.h"

namespace pictures {

const std::vector<PictureFormat>& pictureFormats() {
    // Built at the first call and constant afterwards, so references and pointers into it stay
    // valid. Order matters: pictureFilters lists from the back, jpg first and wmf last.
    static const std::vector<PictureFormat> formats{
        {"wmf", QStringLiteral("Métafichiers"), readMetafile, previewMetafile},
        {"emf", QStringLiteral("Métafichiers évolués"), readMetafile, previewMetafile},
        {"ico", QStringLiteral("Icônes"), readIcon, previewIcon},
        {"bmp", QStringLiteral("Bitmaps"), readBitmap, previewBitmap},
        {"jpeg", QStringLiteral("Fichier image JPEG"), readJpeg, previewJpeg},
        {"jpg", QStringLiteral("Fichier image JPEG"), readJpeg, previewJpeg},
    };
    return formats;
}

const PictureFormat* findPictureFormat(const QString& extension) {
    for (const PictureFormat& format : pictureFormats()) {
        if (format.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

} // namespace pictures
