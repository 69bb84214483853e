// Loads one picture file as the picture area would and writes what it shows as a PNG,
// or prints the loader's message. Usage:
//   picload PICTURE OUTPUT.png
//   picload --preview WIDTH HEIGHT PICTURE OUTPUT.png   what the dialog's preview
//                                                       pane of that size shows
#include "pictures/fonts/systemfonts.h"
#include "pictures/panepreview.h"
#include "pictures/pictureloader.h"

#include <QGuiApplication>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "Usage : picload IMAGE SORTIE.png\n"
                         "        picload --preview LARGEUR HAUTEUR IMAGE SORTIE.png\n");
    return 2;
}

int write(const QImage& image, const char* out, const QString& size) {
    if (!image.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "Impossible d'écrire %s\n", out);
        return 2;
    }
    std::printf("%s\n", size.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Metafile text is drawn with the program's fonts; no display is needed.
    pictures::chooseDrawingPlatform();
    QGuiApplication application(argc, argv);
    pictures::addStandInFonts();
    std::setlocale(LC_ALL, "");
    const bool preview = argc > 1 && std::strcmp(argv[1], "--preview") == 0;
    if (argc != (preview ? 6 : 3))
        return usage();
    try {
        if (preview) {
            bool wide = false, high = false;
            const QSize pane(QString::fromLocal8Bit(argv[2]).toInt(&wide),
                             QString::fromLocal8Bit(argv[3]).toInt(&high));
            if (!wide || !high || pane.isEmpty())
                return usage();
            const pictures::PanePreview shown =
                pictures::panePreview(QString::fromLocal8Bit(argv[4]), pane);
            return write(shown.picture, argv[5], shown.sizeText);
        }
        const pictures::DecodedPicture picture =
            pictures::loadPicture(QString::fromLocal8Bit(argv[1]));
        return write(picture.pixels, argv[2],
                     QStringLiteral("%1x%2").arg(picture.size.width()).arg(picture.size.height()));
    } catch (const pictures::PictureError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
