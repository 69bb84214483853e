// The developer's loader, run as outside checks run it.
#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "tempfiles.h"

#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A status of -1 stands for a run that timed out, crashed or never started, which no test here
// expects.
struct Finished {
    int status = -1;
    QString out, err;
};

Finished picload(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(PICLOAD), arguments);
    Finished run;
    // False also when the program could not be started. After the kill, the second wait lets the
    // process end before its QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("picload did not end");
        return run;
    }
    // An exit code means something only after a normal exit, so a crash is kept apart as -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

// Red, with its right half blue.
QImage halves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    QPainter(&image).fillRect(size.width() / 2, 0, size.width(), size.height(), qRgb(0, 0, 255));
    return image;
}

class Picload : public ::testing::Test {
protected:
    TempFiles files;
    // Initialised from files, which therefore has to be declared first.
    QString png = files.path("sortie.png");
};

} // namespace

TEST_F(Picload, WritesWhatThePictureAreaShows) {
    const QImage image = fixtures::patternImage(37, 23);
    const QString bitmap =
        files.write("motif.bmp", fixtures::bitmapFile(image, fixtures::BitmapLayout{}));
    const Finished run = picload({bitmap, png});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "37x23");
    const QImage written(png);
    ASSERT_EQ(written.size(), image.size());
    // QImage's comparison takes the format into account, and the PNG may be read back in another
    // one, so both sides are converted first.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              image.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Picload, WritesWhatThePreviewPaneOfTheGivenSizeShows) {
    const QString bitmap = files.write(
        "moitie.bmp", fixtures::bitmapFile(halves(QSize(800, 200)), fixtures::BitmapLayout{}));
    // The width decides here: 800 to 200 is a quarter, so 200 high becomes 50, well within the
    // pane's 150.
    const Finished run = picload({"--preview", "200", "150", bitmap, png});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "800 × 200 pixels");
    const QImage written(png);
    ASSERT_EQ(written.size(), QSize(200, 50)) << "the whole picture, proportions kept";
    // The colours meet at x = 100. Samples at 20 and 180 stay clear of the pixels that scaling may
    // blend there.
    EXPECT_EQ(written.pixelColor(20, 25), QColor(255, 0, 0));
    EXPECT_EQ(written.pixelColor(180, 25), QColor(0, 0, 255));
}

TEST_F(Picload, PrintsTheLoadersMessageForAFileThatDoesNotLoad) {
    const QByteArray hostile = fixtures::claimingSize(
        fixtures::encodeJpeg(fixtures::gradientImage(32, 32), {90, true}), {65000, 65000}, true);
    const std::vector<std::tuple<QString, QByteArray, QString>> cases{
        {"cassee.bmp", "pas une image", "Image bitmap incorrecte"},
        {"notes.txt", "du texte", "Extension de fichier image inconnue (.txt)"},
        {"pretend.jpg", hostile, "Erreur JPEG #43"},
    };
    for (const auto& [name, bytes, message] : cases) {
        const QString path = files.write(name, bytes);
        // The message and the status must be the same with and without --preview.
        for (const QStringList& arguments :
             {QStringList{path, png}, QStringList{"--preview", "200", "200", path, png}}) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const Finished run = picload(arguments);
            EXPECT_EQ(run.status, 1);
            // Just the last line is compared, so other output may come before the message.
            EXPECT_EQ(run.err.split('\n').last(), message);
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
}
