// Feeds arbitrary bytes to the metafile reader as a placeable Windows
// metafile: the key and the header checksum are set right so that the header
// fields and records are what varies. It must give a picture or its error,
// nothing else.
#include "graphics/metafile/metafile.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// The font library keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text needs the application's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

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
    try {
        graphics::readMetafile(bytes);
    } catch (const graphics::PictureError&) {
    }
    return 0;
}
