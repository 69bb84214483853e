// Feeds arbitrary bytes to the metafile reader as a placeable Windows
// metafile: the key and the header checksum are set right.
#include "metafilefuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.size() >= 22) {
        bytes.replace(0, 4, QByteArray("\xD7\xCD\xC6\x9A", 4));
        uint16_t checksum = 0;
        for (int i = 0; i < 20; i += 2) {
            checksum ^= uint16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        }
        bytes[20] = char(checksum & 0xFF);
        bytes[21] = char(checksum >> 8);
    }
    readMetafileOrItsError(bytes);
    return 0;
}
