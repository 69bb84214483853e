// The readers against public picture corpora that nobody on this project wrote.
#include "pictures/bitmap/bmpreader.h"
#include "pictures/icon/icoreader.h"
#include "pictures/jpeg/jpegreader.h"
#include "pictures/pictureformats.h"
#include "pictures/pictureloader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

QString corpora() {
    return QStringLiteral(SCOPELUNE_CORPORA);
}

// Shared by the tests that read the corpora from disk. Without the folder SetUp skips, and
// GoogleTest then does not run the test's body, so a machine without the pictures reports skipped
// tests and no failures.
class Corpus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDir(corpora()).exists())
            GTEST_SKIP() << "no picture corpora in " << SCOPELUNE_CORPORA;
    }
    static QString file(const QString& relative) { return corpora() + u'/' + relative; }
};

// Counts for the corpus table of the README.
struct Tally {
    explicit Tally(std::string corpus) : name(std::move(corpus)) {}
    std::string name;
    int files = 0, matching = 0, loaded = 0, errors = 0, mismatches = 0;
    std::vector<std::string> notes;
    ~Tally() {
        std::cout << "[corpus] " << name << ": " << files << " files, " << matching << " matching, "
                  << loaded << " loaded without reference, " << errors << " errors, " << mismatches
                  << " mismatches\n";
        for (const auto& note : notes)
            std::cout << "[corpus]   " << note << "\n";
    }
};

// error stays empty when the picture loads, so comparing it with an expected message also fails
// for a file that should have been refused and was not.
struct Outcome {
    std::optional<pictures::DecodedPicture> picture;
    std::string error;
};

Outcome load(const QString& path) {
    try {
        return {pictures::loadPicture(path), {}};
    } catch (const pictures::PictureError& e) {
        return {std::nullopt, e.what()};
    }
}

// Same pixels, colours of fully transparent pixels aside.
bool samePixels(const QImage& got, const QImage& reference) {
    // The size test comes first so that b.pixel stays within bounds. A reference that cannot be
    // read is a null image of size 0 by 0, so it does not equal a picture that has pixels, though
    // two null images do compare equal.
    if (got.size() != reference.size())
        return false;
    const QImage a = got.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Pixels with alpha 0 on both sides match whatever their colour, such as 0x00FFFFFF
            // and 0x00000000; a transparent and an opaque pixel do not.
            if (p != q && !(qAlpha(p) == 0 && qAlpha(q) == 0))
                return false;
        }
    return true;
}

bool matchesAny(const pictures::DecodedPicture& picture, const QStringList& references) {
    return std::any_of(references.begin(), references.end(), [&](const QString& path) {
        return samePixels(picture.pixels, QImage(path));
    });
}

// The images of an icon's directory, as it lists them.
struct IconImage {
    int index = 0;
    QSize size;
    int bitCount = 0;
};

// Parses the directory without the icon reader under test, so the choice of reference does not
// depend on it. The header takes 6 bytes and each entry 16: the second entry starts at byte 22,
// with its bit count in bytes 28 and 29, low byte first. A file that cannot be opened gives no
// images.
std::vector<IconImage> iconDirectory(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Positions past the end give 0, so a directory cut short yields entries of 256 by 256 with 0
    // bits instead of an access outside the array.
    const auto byte = [&](qsizetype at) { return at < bytes.size() ? uchar(bytes[at]) : 0; };
    std::vector<IconImage> images;
    const int count = byte(4) | byte(5) << 8;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * qsizetype(i);
        // A width or height byte of 0 stands for 256, which does not fit in a byte.
        images.push_back({i, QSize(byte(at) ? byte(at) : 256, byte(at + 1) ? byte(at + 1) : 256),
                          byte(at + 6) | byte(at + 7) << 8});
    }
    return images;
}

// The image an icon shows: its largest, and of images of one size the one of
// most colours; of equals, the first listed.
std::optional<IconImage> shownImage(const std::vector<IconImage>& images) {
    std::optional<IconImage> shown;
    for (const IconImage& image : images) {
        const qint64 area = qint64(image.size.width()) * image.size.height();
        // The -1 lets the first image win at once and keeps shown from being read while empty, as
        // no area equals it. Strict comparisons keep the first of equals: of three 32 by 32 images
        // at 8, 32 and 32 bits, the second is shown.
        const qint64 shownArea = shown ? qint64(shown->size.width()) * shown->size.height() : -1;
        if (area > shownArea || (area == shownArea && image.bitCount > shown->bitCount))
            shown = image;
    }
    return shown;
}

// Icons whose references of one size are not numbered in the order of their
// images: here the first image listed, grey 0x99, is the second reference.
const std::map<QString, QString> referencesOutOfOrder{{"order/icon.ico", "icon-2.png"}};

// An icon's references bear its name, with a suffix when it holds several
// images: its size, or the image's place in the directory from 1 where several
// references have that size.
QString referenceOfShownImage(const QFileInfo& icon, const QString& name,
                              const QStringList& references) {
    // A lone reference is taken whatever its name or size. Otherwise the size decides, then the
    // table of exceptions, and last the number at the end of the name. The table has to come
    // before the number: for its icon the first image, index 0, would lead to a name ending in 1,
    // while the right one ends in 2.
    if (references.size() == 1)
        return references.front();
    const auto shown = shownImage(iconDirectory(icon.filePath()));
    if (!shown)
        return {};
    QStringList ofItsSize;
    for (const QString& reference : references)
        if (QImageReader(reference).size() == shown->size)
            ofItsSize.append(reference);
    if (ofItsSize.size() == 1)
        return ofItsSize.front();
    if (const auto found = referencesOutOfOrder.find(name); found != referencesOutOfOrder.end())
        return icon.dir().filePath(found->second);
    for (const QString& reference : ofItsSize)
        if (QFileInfo(reference).completeBaseName().endsWith(QString::number(shown->index + 1)))
            return reference;
    return {};
}

// BMP Suite's page pairs every bitmap with the PNGs that show it rightly.
std::map<QString, QStringList> bmpSuiteReferences(const QString& html) {
    QFile page(html);
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(page.readAll());
    std::map<QString, QStringList> references;
    // The dot has to match line breaks for a table row written over several lines, and the lazy
    // .*? ends each match at the nearest closing tag.
    static const QRegularExpression row(R"(<tr>(.*?)</tr>)",
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression image(R"re(<img[^>]*src="([^"]+)")re");
    // In each table row the src beginning with ../ names the bitmap and is cut to a path like
    // g/name.bmp, the form the tests look up; PNG names are resolved against the page's folder. A
    // row without a bitmap is dropped, and a bitmap without PNGs keeps an empty list.
    for (auto rows = row.globalMatch(text); rows.hasNext();) {
        QStringList pngs;
        QString bitmap;
        for (auto images = image.globalMatch(rows.next().captured(1)); images.hasNext();) {
            const QString src = images.next().captured(1);
            if (src.startsWith("../"))
                bitmap = src.mid(3);
            else if (src.endsWith(".png"))
                pngs.append(QFileInfo(html).dir().filePath(src));
        }
        if (!bitmap.isEmpty())
            references[bitmap] = pngs;
    }
    return references;
}

QStringList filesIn(const QString& folder, const QString& pattern) {
    QStringList out;
    for (QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        out.append(it.next());
    // QDirIterator promises no order, so sorting keeps the printed notes comparable between runs.
    out.sort();
    return out;
}

// The manifest's verdict on each file: valid, invalid, questionable, reference.
std::map<QString, QString> manifest(const QString& corpus) {
    // Fields are separated by tabs: the corpus comes first, then the file, and the verdict is the
    // fifth, of which only the first word is kept. Lines with fewer fields are passed over. A
    // manifest that cannot be opened gives an empty map, so the caller asserts that it has
    // entries.
    QFile tsv(corpora() + "/MANIFEST.tsv");
    std::map<QString, QString> expected;
    if (!tsv.open(QIODevice::ReadOnly))
        return expected;
    while (!tsv.atEnd()) {
        const QStringList fields = QString::fromUtf8(tsv.readLine()).trimmed().split(u'\t');
        if (fields.size() >= 5 && fields[0] == corpus)
            expected[fields[1]] = fields[4].section(u' ', 0, 0);
    }
    return expected;
}

} // namespace

TEST_F(Corpus, BmpSuiteGoodBitmapsMatchTheirReferencesPixelForPixel) {
    const QString root = file("bmpsuite-2.8");
    const auto references = bmpSuiteReferences(root + "/html/bmpsuite.html");
    ASSERT_FALSE(references.empty());
    Tally tally{"bmpsuite-2.8 g/"};
    for (const QString& path : filesIn(root + "/g", "*.bmp")) {
        ++tally.files;
        const QString relative = QDir(root).relativeFilePath(path);
        const Outcome outcome = load(path);
        // This and the next check are asserted because the comparison after them dereferences the
        // picture and calls at(), which throws for a missing key.
        ASSERT_TRUE(outcome.picture) << relative.toStdString() << ": " << outcome.error;
        ASSERT_TRUE(references.count(relative)) << relative.toStdString();
        EXPECT_TRUE(matchesAny(*outcome.picture, references.at(relative)))
            << relative.toStdString();
        ++tally.matching;
    }
    // The fixed count catches an empty or incomplete folder, for which the loop alone would pass.
    EXPECT_EQ(tally.files, 27);
}

// Questionable bitmaps that load but do not show what their reference shows.
const std::map<QString, const char*> expectedMismatches{
    {"q/rgb24prof2.bmp", "holds red and green swapped, with a colour profile that is not applied"},
    {"q/rgb32-111110.bmp", "its 11-bit red is rounded to 8 bits one step away in 128 pixels"},
};

// A refusal is accepted if it carries the expected message, and a bitmap without references is
// only counted. For the others expectedMismatches works in both directions: a difference it does
// not list fails, and so does a listed bitmap that matches or, in the last loop, one that never
// came up as a mismatch. A change in what the reader shows therefore has to go into the table too.
TEST_F(Corpus, BmpSuiteQuestionableAndBadBitmapsLoadOrAreRefused) {
    const QString root = file("bmpsuite-2.8");
    const auto references = bmpSuiteReferences(root + "/html/bmpsuite.html");
    ASSERT_FALSE(references.empty());
    std::set<QString> mismatched;
    for (const QString folder : {"q", "b"}) {
        Tally tally{"bmpsuite-2.8 " + folder.toStdString() + "/"};
        for (const QString& path : filesIn(root + u'/' + folder, "*.bmp")) {
            ++tally.files;
            const QString relative = QDir(root).relativeFilePath(path);
            const Outcome outcome = load(path);
            if (!outcome.picture) {
                EXPECT_EQ(outcome.error, "Image bitmap incorrecte") << relative.toStdString();
                ++tally.errors;
                tally.notes.push_back(relative.toStdString() + ": refused");
                continue;
            }
            const auto found = references.find(relative);
            if (found == references.end() || found->second.isEmpty()) {
                ++tally.loaded;
            } else if (matchesAny(*outcome.picture, found->second)) {
                ++tally.matching;
                EXPECT_FALSE(expectedMismatches.count(relative))
                    << relative.toStdString() << " now matches its reference";
            } else {
                ++tally.mismatches;
                mismatched.insert(relative);
                tally.notes.push_back(relative.toStdString() + ": differs from its reference");
                EXPECT_TRUE(expectedMismatches.count(relative))
                    << relative.toStdString() << " differs from its reference";
            }
        }
    }
    for (const auto& [name, why] : expectedMismatches)
        EXPECT_TRUE(mismatched.count(name)) << name.toStdString() << ", which " << why;
}

TEST_F(Corpus, MozillaIconsMatchTheirReferencesAndCorruptOnesAreRefused) {
    const QString root = file("mejico-mozilla-ico");
    Tally tally{"mejico-mozilla-ico"};
    for (const QString& path : filesIn(root, "*.ico")) {
        ++tally.files;
        const QFileInfo info(path);
        const std::string name = QDir(root).relativeFilePath(path).toStdString();
        const Outcome outcome = load(path);
        if (info.dir().dirName() == "ico-bmp-corrupted") {
            EXPECT_EQ(outcome.error, "Image icône incorrecte") << name;
            ++tally.errors;
            continue;
        }
        ASSERT_TRUE(outcome.picture) << name << ": " << outcome.error;
        // The references of an icon of several images bear its name with a suffix.
        QStringList pngs;
        // The wildcard takes in the plain name as well as names with a suffix, such as icon-2.png
        // for icon.ico.
        for (const QString& png : info.dir().entryList({info.completeBaseName() + "*.png"}))
            pngs.append(info.dir().filePath(png));
        const QString reference = referenceOfShownImage(info, QString::fromStdString(name), pngs);
        if (pngs.isEmpty()) {
            ++tally.loaded;
        } else if (reference.isEmpty()) {
            ADD_FAILURE() << name << ": no reference for the image it shows";
        } else if (samePixels(outcome.picture->pixels, QImage(reference))) {
            ++tally.matching;
        } else {
            ++tally.mismatches;
            tally.notes.push_back(name + ": differs from its references");
            ADD_FAILURE() << name << " differs from its references";
        }
    }
}

TEST_F(Corpus, LibjpegTurboTestImagesLoadExceptTwelveBitOnes) {
    const QString root = file("libjpeg-turbo-testimages");
    Tally tally{"libjpeg-turbo-testimages"};
    std::map<QString, QImage> shown;
    for (const QString& path : filesIn(root, "*.jpg")) {
        ++tally.files;
        const QString name = QFileInfo(path).fileName();
        const Outcome outcome = load(path);
        // Twelve-bit samples are told by the 12 in their name. The expected number comes from the
        // enum in jerror.h, so it follows the libjpeg the test is built with.
        if (name.contains("12")) {
            EXPECT_EQ(outcome.error, "Erreur JPEG #" + std::to_string(JERR_BAD_PRECISION))
                << name.toStdString();
            ++tally.errors;
            continue;
        }
        ASSERT_TRUE(outcome.picture) << name.toStdString() << ": " << outcome.error;
        shown[name] = outcome.picture->pixels;
        ++tally.loaded;
    }
    // The arithmetic-coded copy holds the same picture as the Huffman-coded one.
    ASSERT_TRUE(shown.count("testimgari.jpg") && shown.count("testimgint.jpg"));
    // operator[] would add a null image for a missing name, and two null images compare equal,
    // which is why both names are asserted first.
    EXPECT_TRUE(samePixels(shown["testimgari.jpg"], shown["testimgint.jpg"]));
}

// Files the manifest marks invalid that load all the same.
const std::map<QString, const char*> invalidButLoading{
    {"truncated_jpeg.jpg",
     "its header reads; the rows past the cut of its data show libjpeg's filling"},
};

// Only files marked invalid may be refused, and an invalid one may load only if invalidButLoading
// lists it; a listed file that is refused fails too. The loop checks whether files load, not what
// they show: pixels are compared only for the two files after it.
TEST_F(Corpus, PillowFilesGiveWhatTheirManifestExpects) {
    const auto expected = manifest("pillow");
    ASSERT_FALSE(expected.empty());
    Tally tally{"pillow"};
    int refused = 0;
    for (const auto& [relative, verdict] : expected) {
        const QString extension = pictures::pictureExtension(relative).toLower();
        if (verdict == "reference" || verdict == "doc" || extension == "emf" ||
            extension == "wmf" || !pictures::findPictureFormat(extension))
            continue; // metafiles have their own tests; .cur and .dib are not picture types here
        ++tally.files;
        const Outcome outcome = load(file("pillow/" + relative));
        const std::string name = relative.toStdString();
        const bool invalid = verdict.startsWith("invalid");
        if (!outcome.picture) {
            ++tally.errors;
            tally.notes.push_back(name + " (" + verdict.toStdString() + "): " + outcome.error);
            EXPECT_TRUE(invalid) << name << ": " << outcome.error;
            EXPECT_FALSE(invalidButLoading.count(relative)) << name << " is refused";
            // Adds 1 for an invalid file and 0 for any other, so a valid file refused by mistake
            // does not help to reach the expected 2.
            refused += invalid;
        } else if (invalid) {
            ++tally.mismatches;
            tally.notes.push_back(name + " (" + verdict.toStdString() + "): loaded");
            EXPECT_TRUE(invalidButLoading.count(relative)) << name << " is invalid but loads";
        } else {
            ++tally.loaded;
        }
    }
    // decompression_bomb.ico and l2rgb_read.bmp.
    EXPECT_EQ(refused, 2);
    const Outcome mask = load(file("pillow/hopper_mask.ico"));
    ASSERT_TRUE(mask.picture);
    EXPECT_TRUE(samePixels(mask.picture->pixels, QImage(file("pillow/hopper_mask.png"))));
    ++tally.matching;
    // Its alpha is zero throughout, which leaves it opaque.
    const Outcome abgr = load(file("pillow/rgb32bf-abgr.bmp"));
    ASSERT_TRUE(abgr.picture);
    // The reference comes from the BMP Suite corpus, so this test needs that folder beside
    // Pillow's; without it the reference is a null image and the comparison fails.
    EXPECT_TRUE(samePixels(abgr.picture->pixels, QImage(file("bmpsuite-2.8/html/rgb24.png"))));
    ++tally.matching;
}
