// Feeds arbitrary bytes to the jpeg reader and its preview, with a memory
// ceiling that stays within what the fuzzer lets a process take.
#include "pictures/jpeg/jpegreader.h"
#include "readerfuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    pictures::JpegDecoding how;
    how.memoryCeiling = std::uint64_t(512) << 20;
    pictureOrItsError([&] { pictures::decodeJpeg(bytes, how); });
    how.wholeWithin = previewBound;
    pictureOrItsError([&] { pictures::decodeJpeg(bytes, how); });
    return 0;
}
