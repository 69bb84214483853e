// Writes an enhanced metafile of two lines of text in DejaVu Sans, a face
// that Linux (through fontconfig) and wine (through the same fontconfig) both
// have, for the comparison of what picload draws on each system.
// Usage: textmetafile OUTPUT.emf
#include "emfwriter.h"
#include "metafilechecks.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: textmetafile OUTPUT.emf\n");
        return 2;
    }
    EmfWriter emf(QRect(0, 0, 3200, 1000), QRect(0, 0, 320, 100));
    emf.addFont(1, -24, 400, QStringLiteral("DejaVu Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.addText(10, 10, QStringLiteral("Crat\u00e8re 166,2 px"));
    emf.addFont(2, -24, 400, QStringLiteral("DejaVu Sans"));
    emf.add(emrSelectObject, {2});
    emf.add(emrSetTextColor, {blue});
    emf.addText(10, 56, QStringLiteral("Mesures: x y dia"));
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(emf.bytes()) != emf.bytes().size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
