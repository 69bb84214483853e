/*
 * Exercises the picture loader from the file name inwards: the table of formats, the extension cut
 * from a path, the opening of the file, then the reader chosen for it. Failures are compared as
 * whole messages, which loadError turns from exceptions into strings. Tests that quote a reason
 * given by the system run on the FrenchLocale fixture, and the others need no particular system
 * language. Sample files are written into a TempFiles folder by each test that needs them.
 */
#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "pictures/pictureformats.h"
#include "pictures/pictureloader.h"
#include "systemtexts.h"
#include "tempfiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

using pictures::PictureError;

namespace {

// Catches PictureError alone, so an exception of another type escapes and fails the test. A load
// that succeeds gives "(loaded)", which matches none of the messages expected here.
std::string loadError(const QString& path) {
    try {
        pictures::loadPicture(path);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "(loaded)";
}

QByteArray smallBitmap() {
    return fixtures::bitmapFile(fixtures::patternImage(3, 2), fixtures::BitmapLayout{});
}

// French system messages, as a French user's system gives them.
class FrenchLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the French messages are not
        // compared on a system that cannot produce them.
        if (!french.ok())
            GTEST_SKIP() << "the system cannot word its messages in French here";
    }
    // As a member it is built before SetUp asks for its state, and it lasts until the test body
    // has ended.
    FrenchSystemMessages french;
};

// The path as the system writes it, as the message gives it.
std::string shown(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

TEST(PictureFormats, AreRegisteredInOrderWithTheirDescriptions) {
    const std::vector<std::pair<QString, QString>> expected{
        {"wmf", "Métafichiers"}, {"emf", "Métafichiers évolués"}, {"ico", "Icônes"},
        {"bmp", "Bitmaps"},      {"jpeg", "Fichier image JPEG"},  {"jpg", "Fichier image JPEG"},
    };
    const auto& formats = pictures::pictureFormats();
    // An assertion rather than an expectation: with fewer formats than expected, the loop below
    // would index past the end.
    ASSERT_EQ(formats.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(formats[i].extension, expected[i].first);
        EXPECT_EQ(formats[i].description, expected[i].second);
    }
    EXPECT_EQ(formats[0].read, formats[1].read) << "both metafile extensions share one reader";
}

TEST(PictureFormats, AreFoundWithoutRegardToCase) {
    ASSERT_NE(pictures::findPictureFormat("JPG"), nullptr);
    // The entry keeps its own lower-case spelling whatever the case of the query, and "JPG" finds
    // the jpg entry, not the jpeg one listed before it.
    EXPECT_EQ(pictures::findPictureFormat("JPG")->extension, "jpg");
    EXPECT_EQ(pictures::findPictureFormat("Bmp")->extension, "bmp");
    EXPECT_EQ(pictures::findPictureFormat("png"), nullptr);
    EXPECT_EQ(pictures::findPictureFormat(""), nullptr);
}

TEST(PictureExtension, IsTakenAfterTheLastFullStopOfTheFileName) {
    // A full stop in a folder name does not count, so "/tmp/dossier.ico/lune" has no extension,
    // while a leading one in the file name does, so ".bmp" gives "bmp". The case is kept:
    // "lune.tar.BMP" gives "BMP".
    const std::vector<std::pair<QString, QString>> cases{
        {"/tmp/lune.jpg", "jpg"},       {"/tmp/lune.tar.BMP", "BMP"}, {"/tmp/dossier.ico/lune", ""},
        {"/tmp/dossier.ico/lune.", ""}, {"lune.jpeg", "jpeg"},        {"/tmp/.bmp", "bmp"},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(pictures::pictureExtension(path), extension) << path.toStdString();
}

TEST(PictureLoader, RefusesUnknownExtensionsBeforeOpeningTheFile) {
    TempFiles files;
    const QString text = files.write("notes.txt", "bonjour");
    EXPECT_EQ(loadError(text), "Extension de fichier image inconnue (.txt)");
    // The content is a bitmap, yet the load is refused: the name alone decides the format.
    EXPECT_EQ(loadError(files.write("lune", smallBitmap())),
              "Extension de fichier image inconnue (.)");
    // The file does not exist, so getting the extension message rather than an opening error shows
    // which check comes first.
    EXPECT_EQ(loadError(files.path("absent.png")), "Extension de fichier image inconnue (.png)");
    EXPECT_EQ(loadError(files.path("dossier.bmp/absent")),
              "Extension de fichier image inconnue (.)");
}

TEST_F(FrenchLocale, MissingFileIsReportedWithItsFullPathAndTheSystemReason) {
    TempFiles files;
    const QString missing = files.path("absente.jpg");
    EXPECT_EQ(loadError(missing),
              "Impossible d'ouvrir le fichier \"" + shown(missing) + "\". " + missingFileReason());
}

TEST_F(FrenchLocale, RelativePathIsReportedInFull) {
    TempFiles files;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.folder()));
    // The working folder belongs to the whole process. The error is kept in a string and the
    // folder restored before anything is compared, so later tests resolve relative paths as
    // before.
    const std::string error = loadError("absente.bmp");
    QDir::setCurrent(saved);
    EXPECT_EQ(error, "Impossible d'ouvrir le fichier \"" + shown(files.path("absente.bmp")) +
                         "\". " + missingFileReason());
}

TEST_F(FrenchLocale, FolderNamedLikeAPictureCannotBeOpened) {
    TempFiles files;
    // The extension is a known one, so the load passes the extension check and fails only on
    // opening.
    ASSERT_TRUE(QDir(files.folder()).mkdir("album.bmp"));
    EXPECT_EQ(loadError(files.path("album.bmp")), "Impossible d'ouvrir le fichier \"" +
                                                      shown(files.path("album.bmp")) + "\". " +
                                                      folderReason());
}

TEST(PictureLoader, GivesEachReaderItsOwnMessageForATextFile) {
    TempFiles files;
    // Built from libjpeg's own constant, so the expected text follows the numbering of the library
    // in use.
    const std::string notJpeg = "Erreur JPEG #" + std::to_string(JERR_NO_SOI);
    const std::vector<std::pair<QString, std::string>> cases{
        {"texte.bmp", "Image bitmap incorrecte"},
        {"texte.ico", "Image icône incorrecte"},
        {"texte.jpg", notJpeg},
        {"texte.JPEG", notJpeg},
        {"texte.wmf", "MetaFichier incorrect"},
        {"texte.EMF", "MetaFichier incorrect"},
    };
    for (const auto& [name, message] : cases)
        EXPECT_EQ(loadError(files.write(name, "Ceci n'est pas une image.\n")), message)
            << name.toStdString();
    // An empty JPEG has an error number of its own, distinct from that of a text file, whereas an
    // empty bitmap gives the same message as a malformed one.
    EXPECT_EQ(loadError(files.write("vide.jpg", "")),
              "Erreur JPEG #" + std::to_string(JERR_INPUT_EMPTY));
    EXPECT_EQ(loadError(files.write("vide.bmp", "")), "Image bitmap incorrecte");
}

TEST(PictureLoader, ReadsExtensionsWrittenInCapitals) {
    TempFiles files;
    const QImage image = fixtures::gradientImage(64, 48);
    for (const QString& name : QStringList{"LUNE.JPG", "Lune.Jpeg"}) {
        const auto picture = pictures::loadPicture(files.write(name, fixtures::encodeJpeg(image)));
        // JPEG is lossy, so the size is compared and not the pixels.
        EXPECT_EQ(picture.size, QSize(64, 48)) << name.toStdString();
    }
    EXPECT_EQ(pictures::loadPicture(files.write("LUNE.BMP", smallBitmap())).size, QSize(3, 2));
}

// Names outside the 8-bit code page too, in folders and files alike.
TEST(PictureLoader, OpensFilesWhoseNamesHoldAccentsAndOtherScripts) {
    TempFiles files;
    ASSERT_TRUE(QDir(files.folder()).mkdir(QStringLiteral("Éphémérides")));
    const QImage image = fixtures::gradientImage(64, 48);
    const QString jpeg =
        files.write(QStringLiteral("Éphémérides/cratère à l'est.jpg"), fixtures::encodeJpeg(image));
    EXPECT_EQ(pictures::loadPicture(jpeg).size, QSize(64, 48));
    const QString bitmap = files.write(QStringLiteral("Éphémérides/月面 Ωμέγα.bmp"), smallBitmap());
    EXPECT_EQ(pictures::loadPicture(bitmap).size, QSize(3, 2));
}
