// One side of hostile_bench and metafile_bench: the picture loader, as picload
// loads a file for the picture area and, with --preview 200 200, as the
// dialog's preview pane of 200 x 200 shows it, in a process set up as
// picload's (its drawing platform and fonts). Times the file's read and
// decoding alone, without writing what is shown.
//   picture_loader_side load|preview FILE
#include "figures.h"
#include "pictures/fonts/systemfonts.h"
#include "pictures/panepreview.h"
#include "pictures/pictureloader.h"
#include "samplemetafiles.h"

#include <QGuiApplication>
#include <QString>

#include <cstring>

namespace {

// Every sample metafile, of 2000 x 2000, ends by filling sampleMarker red: a
// picture drawn whole shows it, at whatever scale it was drawn.
bool showsTheSamplesEnd(const QImage& shown) {
    if (shown.isNull())
        return false;
    const QPointF end = QPointF(sampleMarker.center()) / 2000.0;
    return shown.pixel(int(end.x() * shown.width()), int(end.y() * shown.height())) ==
           qRgb(255, 0, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    pictures::chooseDrawingPlatform();
    QGuiApplication application(argc, argv);
    pictures::addStandInFonts();
    const QString path = QString::fromLocal8Bit(argv[2]);
    const bool preview = std::strcmp(argv[1], "preview") == 0;
    const long long start = bench::monotonicNanoseconds();
    QImage shown;
    // A file refused is a result too: that of a file asking more than it may.
    bool refused = false;
    try {
        shown = preview ? pictures::panePreview(path, QSize(200, 200)).picture
                        : pictures::loadPicture(path).pixels;
    } catch (const pictures::PictureError&) {
        refused = true;
    }
    bench::printFigure("picture_ms", double(bench::monotonicNanoseconds() - start) / 1e6);
    bench::printFigure("refused", refused ? 1 : 0);
    bench::printFigure("sample_end_shown", showsTheSamplesEnd(shown) ? 1 : 0);
    bench::printFigure("own_peak_mb", bench::ownPeakMegabytes());
    return 0;
}
