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
};

// Raster files: JPEG, bitmaps, icons, and the PNG and JPEG bits of metafile bitmaps.
std::vector<HostileCase> rasterCases();

} // namespace hostile
