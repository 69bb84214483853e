// Feeds arbitrary bytes to the metafile reader as an enhanced metafile: the
// header's type and signature are kept so that the records behind them are
// what varies. It must give a picture or its error, nothing else.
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
    if (bytes.size() >= 44) {
        bytes.replace(0, 4, QByteArray("\x01\x00\x00\x00", 4));
        bytes.replace(40, 4, QByteArray(" EMF", 4));
    }
    try {
        graphics::readMetafile(bytes);
    } catch (const graphics::PictureError&) {
    }
    return 0;
}
