#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// PNG files and chunks of chosen contents, for the readers that hand PNG to Qt.
namespace fixtures {

QByteArray encodePng(const QImage& image);

// A chunk of the given type and data whose length field says `claimed`, with
// its checksum right.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data, uint32_t claimed);

// The PNG with a chunk put right before its end chunk.
QByteArray withPngChunkBeforeTheEnd(const QByteArray& png, const QByteArray& type,
                                    const QByteArray& data, uint32_t claimed);

// The PNG with its header claiming another size.
QByteArray pngClaimingSize(const QByteArray& png, QSize size);

} // namespace fixtures
