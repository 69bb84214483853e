// Loads one picture file as the picture area would and writes what it shows as a PNG,
// or prints the loader's message. Usage: picload PICTURE OUTPUT.png
#include "graphics/pictureloader.h"
#include "graphics/systemfonts.h"

#include <QGuiApplication>
#include <QString>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    // Metafile text is drawn with the program's fonts; no display is needed.
    graphics::chooseDrawingPlatform();
    QGuiApplication application(argc, argv);
    graphics::addStandInFonts();
    std::setlocale(LC_ALL, "");
    if (argc != 3) {
        std::fprintf(stderr, "Usage : picload IMAGE SORTIE.png\n");
        return 2;
    }
    try {
        const graphics::DecodedPicture picture =
            graphics::loadPicture(QString::fromLocal8Bit(argv[1]));
        if (!picture.pixels.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
            std::fprintf(stderr, "Impossible d'écrire %s\n", argv[2]);
            return 2;
        }
        std::printf("%dx%d\n", picture.size.width(), picture.size.height());
    } catch (const graphics::PictureError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
