#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Small files made to cost what their data cannot hold, each written by the
// benchmark itself: a name, the extension that picks its reader, its bytes.
namespace hostile {

struct HostileCase {
    QString name;
    QString extension;
    QByteArray bytes;
    // Whether its drawing ends by filling the sample metafiles' marker
    // (samplemetafiles.h), so that a picture shown in part can be told.
    bool marksItsEnd = false;
};

// Raster files: JPEG, bitmaps, icons, and the PNG and JPEG bits of metafile bitmaps.
std::vector<HostileCase> rasterCases();

// Metafiles, EMF and WMF: those that ask far more of the drawing than their
// size, and for each kind of record of a known price the dearest still drawn.
std::vector<HostileCase> metafileCases();

} // namespace hostile
