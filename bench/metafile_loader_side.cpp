// One side of metafile_bench: the picture loader, as the picture area loads a
// file and as the dialog's preview pane of 200 x 200 previews it, in a process
// set up as the program's (its drawing platform and fonts). Times the file's
// read and drawing alone.
//   metafile_loader_side load|preview FILE
#include "figures.h"
#include "pictures/fonts/systemfonts.h"
#include "pictures/pictureloader.h"

#include <QGuiApplication>
#include <QString>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    pictures::chooseDrawingPlatform();
    QGuiApplication application(argc, argv);
    pictures::addStandInFonts();
    const QString path = QString::fromLocal8Bit(argv[2]);
    const bool preview = std::strcmp(argv[1], "preview") == 0;
    const long long start = bench::monotonicNanoseconds();
    pictures::DecodedPicture picture;
    // A file refused is a result too: that of a file asking more than it may.
    bool refused = false;
    try {
        picture =
            preview ? pictures::previewPicture(path, QSize(200, 200)) : pictures::loadPicture(path);
    } catch (const pictures::PictureError&) {
        refused = true;
    }
    bench::printFigure("draw_ms", double(bench::monotonicNanoseconds() - start) / 1e6);
    bench::printFigure("refused", refused ? 1 : 0);
    // The last record of every sample paints the bottom right corner red.
    const QImage& p = picture.pixels;
    const bool whole = !p.isNull() && p.pixel(p.width() - 1 - p.width() / 50,
                                              p.height() - 1 - p.height() / 50) == qRgb(255, 0, 0);
    bench::printFigure("whole", whole ? 1 : 0);
    bench::printFigure("own_peak_mb", bench::ownPeakMegabytes());
    return 0;
}
