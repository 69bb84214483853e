/*
 * Runs the metafile reader over a folder of sample files listed in a tab-separated manifest, then
 * compares two drawings with reference pictures. The manifest's format and expectation decide
 * whether a file must be refused, may be refused or must draw something. Pictures are first read
 * for their size, then rendered again at a scale worked out from it. The fixture skips the tests
 * when the folder is absent, and the comparisons flatten transparency on white first.
 */
#include "pictures/metafile/metafile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>

using pictures::DecodedPicture;
using pictures::PictureError;

namespace {

// The folder is fixed when the tests are built, by a macro that must expand to a string literal.
const QString corpora = QStringLiteral(SCOPELUNE_CORPORA);

struct CorpusFile {
    QString path;     // inside the corpora folder
    QString format;   // as the manifest found it from the first bytes
    QString expected; // valid, invalid (...)
};

// A manifest that cannot be opened gives an empty list, which the calling test treats as a
// failure, so a broken folder does not pass unnoticed.
std::vector<CorpusFile> metafilesOfTheManifest() {
    std::vector<CorpusFile> files;
    QFile manifest(corpora + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return files;
    }
    QTextStream in(&manifest);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        // Folder, file name, format and expectation are columns 0, 1, 2 and 4, hence the minimum
        // of five; shorter lines are passed over. The prefix lets in both plain "wmf" and longer
        // forms of it, which the test treats differently.
        if (fields.size() >= 5 && (fields[2] == "emf" || fields[2].startsWith("wmf"))) {
            files.push_back({fields[0] + QLatin1Char('/') + fields[1], fields[2], fields[4]});
        }
    }
    return files;
}

QByteArray contentsOf(const QString& path) {
    QFile file(corpora + QLatin1Char('/') + path);
    // An unreadable file and an empty one look the same here, so callers assert that the result is
    // not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files whose valid content our reader does not draw, and why.
QString knownBlank(const QString& path) {
    // Paths are compared as the manifest gives them, folder and name joined by a slash. An empty
    // reason means that the file must draw something.
    if (path == "libUEMF/test_libuemf_p_ref.emf") {
        return "EMF+ records only, without the EMF fallback that is drawn";
    }
    return {};
}

bool anythingPainted(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Reading the row as QRgb needs an image of 32 bits a pixel. Alpha is what counts, so a
        // white shape on a transparent ground is still painted.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb p) { return qAlpha(p) != 0; })) {
            return true;
        }
    }
    return false;
}

// The whole picture, scaled so that its longer side is at most 1000 pixels:
// large pictures may leave their visible top-left corner empty.
DecodedPicture wholePicture(const QByteArray& bytes) {
    const QSize size = pictures::readMetafile(bytes).size;
    // At least 1, so that an empty size does not divide by zero.
    const double longer = std::max(1, std::max(size.width(), size.height()));
    // Only ever shrinks: a longer side of 4000 gives 0.25, one of 500 stays at 1.
    return pictures::renderMetafile(bytes, std::min(1.0, 1000.0 / longer));
}

QImage onWhite(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the image is returned.
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

// Share of the pixels whose channels all lie within the tolerance.
double agreement(const QImage& ours, const QImage& reference, int tolerance) {
    const QImage a = onWhite(ours);
    const QImage b = onWhite(reference.convertToFormat(QImage::Format_ARGB32));
    // Pixels are compared over the area common to both, from the top-left corner.
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    qint64 close = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            close += std::abs(qRed(p) - qRed(q)) <= tolerance &&
                     std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
                     std::abs(qBlue(p) - qBlue(q)) <= tolerance;
        }
    }
    // Divides by the larger width and height, so a difference in size counts as disagreement: 100
    // x 50 against 100 x 40 can reach 4000 / 5000 = 0.8 at best.
    const qint64 all = qint64(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    return all == 0 ? 0.0 : double(close) / double(all);
}

class MetafileCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDir(corpora).exists()) {
            GTEST_SKIP() << "no picture corpora at " << qPrintable(corpora);
        }
    }
};

} // namespace

TEST_F(MetafileCorpus, EveryMetafileGivesWhatTheManifestExpects) {
    const auto files = metafilesOfTheManifest();
    ASSERT_FALSE(files.empty()) << "no metafile listed in the manifest";
    int drawn = 0, rejected = 0, blank = 0;
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(qPrintable(file.path));
        const QByteArray bytes = contentsOf(file.path);
        // Ends the whole test, not just this file's turn: a file that is listed but cannot be read
        // means the folder is incomplete.
        ASSERT_FALSE(bytes.isEmpty());
        // Exactly "wmf"; a longer form starting with it goes on to the branches below.
        if (file.format == "wmf") {
            // No placeable header: not a metafile this program reads.
            try {
                pictures::readMetafile(bytes);
                ADD_FAILURE() << "read without a placeable header";
            } catch (const PictureError& error) {
                EXPECT_STREQ(error.what(), "MetaFichier incorrect");
                ++rejected;
            }
        } else if (file.expected.startsWith("invalid")) {
            // Files that make other readers loop: an error or a picture, soon.
            try {
                // Either outcome passes, but a refusal must be a PictureError with the usual
                // message. Another kind of exception fails the test.
                pictures::readMetafile(bytes);
                ++drawn;
            } catch (const PictureError& error) {
                EXPECT_STREQ(error.what(), "MetaFichier incorrect");
                ++rejected;
            }
        } else {
            DecodedPicture whole;
            // Known blank files go through this too: they may draw nothing, but they must still
            // render without an error.
            ASSERT_NO_THROW(whole = wholePicture(bytes));
            const QString reason = knownBlank(file.path);
            if (reason.isEmpty()) {
                EXPECT_TRUE(anythingPainted(whole.pixels)) << "nothing drawn";
                ++drawn;
            } else {
                std::printf("%s: %s\n", qPrintable(file.path), qPrintable(reason));
                ++blank;
            }
        }
    }
    std::printf("metafiles: %zu, drawn %d, rejected %d, known blank %d\n", files.size(), drawn,
                rejected, blank);
}

TEST_F(MetafileCorpus, PillowEmfLooksLikeItsReference) {
    const QByteArray bytes = contentsOf("pillow/drawing.emf");
    const QImage reference(corpora + "/pillow/drawing_emf_ref.png");
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_FALSE(reference.isNull());
    // The reference was drawn at another resolution: draw ours at its size.
    const QSize size = pictures::readMetafile(bytes).size;
    // The scale comes from the widths alone, so the height is a real check of the proportions,
    // within a pixel for rounding.
    const DecodedPicture ours =
        pictures::renderMetafile(bytes, double(reference.width()) / size.width());
    EXPECT_LE(std::abs(ours.size.width() - reference.width()), 1);
    EXPECT_LE(std::abs(ours.size.height() - reference.height()), 1);
    // Each channel may differ by up to 48 of its 255 levels before a pixel counts as different.
    const double share = agreement(ours.pixels, reference, 48);
    std::printf("drawing.emf: %.1f %% of the pixels agree with Pillow's reference\n", share * 100);
    EXPECT_GT(share, 0.97);
}

TEST_F(MetafileCorpus, PillowWmfHasTheReferenceColours) {
    const QByteArray bytes = contentsOf("pillow/drawing.wmf");
    const QImage reference(corpora + "/pillow/drawing_wmf_ref.png");
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_FALSE(reference.isNull());
    const QSize size = pictures::readMetafile(bytes).size;
    const DecodedPicture ours =
        pictures::renderMetafile(bytes, double(reference.width()) / size.width());
    // Printed for information and not checked, unlike the EMF's share.
    const double share = agreement(ours.pixels, reference, 48);
    // Windows fitted the drawing to the header's bounds; the file's own window
    // places it partly outside them, as drawn here.
    std::printf("drawing.wmf: %.1f %% of the pixels agree with Pillow's reference\n", share * 100);
    const QImage flat = onWhite(ours.pixels);
    // One point three quarters across and down, (300, 150) in a picture of 400 x 200, must be
    // exactly red, with no tolerance.
    EXPECT_EQ(flat.pixelColor(flat.width() * 3 / 4, flat.height() * 3 / 4), QColor(Qt::red));
}
