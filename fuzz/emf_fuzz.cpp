// Feeds arbitrary bytes to the metafile reader as an enhanced metafile: the
// header's type and signature are kept.
#include "metafilefuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.size() >= 44) {
        bytes.replace(0, 4, QByteArray("\x01\x00\x00\x00", 4));
        bytes.replace(40, 4, QByteArray(" EMF", 4));
    }
    readMetafileOrItsError(bytes);
    return 0;
}
