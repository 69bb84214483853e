#pragma once

// What the two metafile fuzz targets share: a process with the application's
// fonts, so that text records are drawn, and a reader that must give a picture
// or its error, nothing else. Each target fixes the header fields that make its
// kind of file, so that what varies is what lies behind them.
#include "pictures/metafile/metafile.h"
#include "readerfuzz.h"

#include <QGuiApplication>

// The font library keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

inline void readMetafileOrItsError(const QByteArray& bytes) {
    pictureOrItsError([&] { pictures::readMetafile(bytes); });
    pictureOrItsError([&] { pictures::previewMetafile(bytes, previewBound); });
}
