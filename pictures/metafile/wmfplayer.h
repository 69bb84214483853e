#pragma once

#include "bytereader.h"
#include "canvas.h"
#include "header.h"
#include "objecttable.h"

#include <QByteArray>

#include <stop_token>

namespace pictures::metafile {

// Plays the records of a Windows metafile onto a canvas whose mapping already
// places the placeable header's bounds on the picture. Records it does not
// know, and records that do not fit their own size, are skipped.
class WmfPlayer {
public:
    WmfPlayer(const QByteArray& bytes, const WmfHeader& header, Canvas& canvas);
    // Throws PreviewAbandoned once `abandon` is asked to stop.
    void play(const std::stop_token& abandon);

private:
    void playRecord(quint16 function, ByteReader& in);
    bool playState(quint16 function, ByteReader& in);
    bool playObject(quint16 function, ByteReader& in);
    bool playShape(quint16 function, ByteReader& in);
    bool playRegion(quint16 function, ByteReader& in);
    bool playBitmap(quint16 function, ByteReader& in);
    bool playText(quint16 function, ByteReader& in);

    void selectObject(quint16 index);
    const Region* regionAt(quint16 index) const;
    QRegion toPicture(const Region& region) const;

    const QByteArray& bytes_;
    qsizetype recordsOffset_;
    Canvas& canvas_;
    ObjectTable objects_;
};

} // namespace pictures::metafile
