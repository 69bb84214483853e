// The peer of metafile_bench: the drawing of a dense sample metafile given to
// Qt's painter directly, as a program drawing it by itself would, on a picture
// of 2000 x 2000. Times the drawing alone.
//   metafile_qt_side NUMBER   (of the sample in denseMetafiles())
#include "figures.h"
#include "samplemetafiles.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::vector<SampleMetafile> samples = denseMetafiles();
    const std::size_t which = std::size_t(std::atoi(argv[1]));
    if (which >= samples.size())
        return 2;
    const SampleMetafile& sample = samples[which];
    const long long start = bench::monotonicNanoseconds();
    QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        sample.paint(painter);
    }
    bench::printFigure("picture_ms", double(bench::monotonicNanoseconds() - start) / 1e6);
    bench::printFigure("own_peak_mb", bench::ownPeakMegabytes());
    return 0;
}
