// Feeds arbitrary bytes to the bmp reader and its preview.
#include "pictures/bitmap/bmpreader.h"
#include "readerfuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    pictureOrItsError([&] { pictures::readBitmap(bytes); });
    pictureOrItsError([&] { pictures::previewBitmap(bytes, previewBound); });
    return 0;
}
