// Loads every picture file under the folders or files given, as the picture
// area would, and makes the dialog's preview of it, so that a memory checker
// sees every reader at work. Prints one line a file; a refusal is an outcome
// like any other, so the exit status is 0 unless an argument cannot be read.
#include "pictures/pictureformats.h"
#include "pictures/pictureloader.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The file's name goes out before it is read, so that what the memory checker
// reports stands under the file that caused it.
void readOne(const QString& path) {
    std::printf("%s:", qPrintable(path));
    std::fflush(stdout);
    QString outcome;
    try {
        const pictures::DecodedPicture picture = pictures::loadPicture(path);
        const pictures::DecodedPicture preview = pictures::previewPicture(path, QSize(200, 200));
        outcome = QStringLiteral("%1x%2, preview %3x%4")
                      .arg(picture.size.width())
                      .arg(picture.size.height())
                      .arg(preview.pixels.width())
                      .arg(preview.pixels.height());
    } catch (const pictures::PictureError& error) {
        outcome = QString::fromUtf8(error.what());
    }
    std::printf(" %s\n", qPrintable(outcome));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Every registered format, by its extension in any case.
    QStringList patterns;
    for (const pictures::PictureFormat& format : pictures::pictureFormats())
        patterns.append(QStringLiteral("*.") + format.extension);
    int status = 0;
    for (const QString& argument : app.arguments().mid(1)) {
        const QFileInfo info(argument);
        if (info.isFile()) {
            readOne(argument);
        } else if (info.isDir()) {
            QStringList files;
            QDirIterator it(argument, patterns, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                files.append(it.next());
            }
            files.sort();
            for (const QString& file : files) {
                readOne(file);
            }
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", qPrintable(argument));
            status = 1;
        }
    }
    return status;
}
