// One side of jpeg_bench: the picture loader's JPEG reader, as the program
// uses it. Reads the file, then times the decode alone.
//   jpeg_loader_side crop|preview|load FILE
#include "figures.h"
#include "pictures/jpeg/jpegreader.h"
#include "pictures/picturefile.h"
#include "pictures/pictureloader.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    const char* mode = argv[1];
    const long long start = bench::monotonicNanoseconds();
    pictures::DecodedPicture picture;
    // A file refused is a result too: that of a header claiming what its data cannot fill.
    bool refused = false;
    if (std::strcmp(mode, "load") == 0) {
        // What the user waits for: the file read and decoded.
        picture = pictures::loadPicture(path);
    } else {
        const QByteArray bytes = pictures::readPictureFile(path);
        const long long decodeStart = bench::monotonicNanoseconds();
        try {
            picture = std::strcmp(mode, "preview") == 0
                          ? pictures::previewJpeg(bytes, QSize(200, 200))
                          : pictures::readJpeg(bytes);
        } catch (const pictures::PictureError&) {
            refused = true;
        }
        bench::printFigure("decode_ms", double(bench::monotonicNanoseconds() - decodeStart) / 1e6);
    }
    bench::printFigure("load_ms", double(bench::monotonicNanoseconds() - start) / 1e6);
    bench::printFigure("shown_pixels", double(picture.pixels.width()) * picture.pixels.height());
    bench::printFigure("refused", refused ? 1 : 0);
    return picture.pixels.isNull() && !refused ? 1 : 0;
}
