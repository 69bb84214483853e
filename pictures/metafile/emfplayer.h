#pragma once

#include "bytereader.h"
#include "canvas.h"
#include "header.h"
#include "objecttable.h"

#include <QByteArray>

#include <stop_token>

namespace pictures::metafile {

// Plays the records of an enhanced metafile onto a canvas. Records it does not
// know, and records that do not fit their own size, are skipped.
class EmfPlayer {
public:
    EmfPlayer(const QByteArray& bytes, const EmfHeader& header, Canvas& canvas);
    // Throws PreviewAbandoned once `abandon` is asked to stop.
    void play(const std::stop_token& abandon);

private:
    void playRecord(quint32 type, ByteReader& in);
    bool playState(quint32 type, ByteReader& in);
    bool playObject(quint32 type, ByteReader& in);
    bool playShape(quint32 type, ByteReader& in);
    bool playPath(quint32 type, ByteReader& in);
    bool playClip(quint32 type, ByteReader& in);
    bool playBitmap(quint32 type, ByteReader& in);
    bool playText(quint32 type, ByteReader& in);
    void playSmallText(ByteReader& in);
    bool playGradient(quint32 type, ByteReader& in);

    void selectObject(quint32 handle);
    void setWorldTransform(const QTransform& transform, quint32 mode);
    std::optional<QRegion> readRegion(ByteReader& in, quint32 size);
    const Brush* brushAt(quint32 handle) const;
    void stretchBits(ByteReader& in, quint32 type);

    const QByteArray& bytes_;
    Canvas& canvas_;
    ObjectTable objects_;
};

} // namespace pictures::metafile
