// Feeds arbitrary bytes to the jpeg reader: it must give a picture or its error, nothing else.
#include "graphics/jpegreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        graphics::readJpeg(bytes);
    } catch (const graphics::PictureError&) {
    }
    return 0;
}
