// Feeds arbitrary bytes to the ico reader and its preview.
#include "pictures/icon/icoreader.h"
#include "readerfuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    pictureOrItsError([&] { pictures::readIcon(bytes); });
    pictureOrItsError([&] { pictures::previewIcon(bytes, previewBound); });
    return 0;
}
