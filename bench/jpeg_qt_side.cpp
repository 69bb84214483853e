// One side of jpeg_bench: Qt's own JPEG reader, for reference, asked for the
// same pixels: the top-left 2000 x 2000 as a clip, or the whole picture scaled
// to fit 200 x 200. Reads the file, then times the decode alone.
//   jpeg_qt_side crop|preview FILE
#include "figures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QBuffer buffer;
    buffer.setData(file.readAll());
    const long long start = bench::monotonicNanoseconds();
    QImageReader reader(&buffer, "jpeg");
    reader.setAllocationLimit(0);
    if (std::strcmp(argv[1], "preview") == 0)
        reader.setScaledSize(reader.size().scaled(200, 200, Qt::KeepAspectRatio));
    else
        reader.setClipRect(QRect(0, 0, 2000, 2000));
    const QImage image = reader.read();
    bench::printFigure("decode_ms", double(bench::monotonicNanoseconds() - start) / 1e6);
    bench::printFigure("shown_pixels", double(image.width()) * image.height());
    return image.isNull() ? 1 : 0;
}
