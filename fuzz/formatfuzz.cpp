// Feeds arbitrary bytes to the reader registered for the extension
// FUZZ_EXTENSION and to its preview, as the loader hands them a file.
#include "pictures/pictureformats.h"
#include "readerfuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const pictures::PictureFormat& format =
        *pictures::findPictureFormat(QStringLiteral(FUZZ_EXTENSION));
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    pictureOrItsError([&] { format.read(bytes); });
    pictureOrItsError([&] { format.preview(bytes, previewBound, {}); });
    return 0;
}
