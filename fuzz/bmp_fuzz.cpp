// Feeds arbitrary bytes to the bmp reader: it must give a picture or its error, nothing else.
#include "graphics/bmpreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        graphics::readBitmap(bytes);
    } catch (const graphics::PictureError&) {
    }
    return 0;
}
