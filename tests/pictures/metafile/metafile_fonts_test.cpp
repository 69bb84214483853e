// Metafile text in the faces the system gives for the fonts the file asks
// for, on the platform the program draws with: a bitmap face asked for at a
// height it lacks comes out in an outline face at that height, and a face the
// system lacks in one of the kind the font's pitch and family name.
#include "emfwriter.h"
#include "metafilechecks.h"

#include "pictures/fonts/systemfonts.h"
#include "pictures/metafile/metafile.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// LOGFONT's pitch and family.
constexpr uint8_t variableRoman = 0x12;
constexpr uint8_t variableSwiss = 0x22;

bool ink(QRgb p) {
    return qAlpha(p) > 128 && qGray(p) < 128;
}

// Black text drawn from 20,20 in the font, 600 x 300 pixels of picture.
QImage drawnText(const QString& face, uint8_t pitchAndFamily, int height, const QString& text) {
    EmfWriter emf(QRect(0, 0, 6000, 3000), QRect(0, 0, 600, 300));
    emf.addFont(1, -height, 400, face, pitchAndFamily);
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.addText(20, 20, text);
    return pictures::readMetafile(emf.bytes()).pixels;
}

QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ink(image.pixel(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int inkInRow(const QImage& image, int y) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        count += ink(image.pixel(x, y));
    }
    return count;
}

// How much wider a capital I is at its foot than at mid-height: about 1 in a
// sans-serif face, 2 and more where serifs end its stem.
double footOverStem(const QImage& image) {
    const QRect box = inkBox(image);
    const int stem = inkInRow(image, box.center().y());
    int foot = 0;
    for (int y = box.bottom() - box.height() / 8; y <= box.bottom(); ++y) {
        foot = std::max(foot, inkInRow(image, y));
    }
    return stem > 0 ? double(foot) / stem : 0.0;
}

TEST(MetafileFonts, ABitmapFaceAskedForAtAHeightItLacksComesOutAtThatHeight) {
    // "MS Sans Serif" is a bitmap face on Windows, of 13 pixels at most for
    // its capitals' body; at 40 pixels its capitals are about 29 high.
    const QRect letters = inkBox(
        drawnText(QStringLiteral("MS Sans Serif"), variableSwiss, 40, QStringLiteral("HHH")));
    EXPECT_GE(letters.height(), 24);
    EXPECT_LE(letters.height(), 34);
}

struct FaceCase {
    const char* name;
    const char* face;
    uint8_t pitchAndFamily;
    bool serif;
    friend void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.name; }
};

class MetafileFaces : public testing::TestWithParam<FaceCase> {};

TEST_P(MetafileFaces, ComeOutInAFaceOfTheirKind) {
    const FaceCase& c = GetParam();
    const QImage letter =
        drawnText(QString::fromLatin1(c.face), c.pitchAndFamily, 100, QStringLiteral("I"));
    ASSERT_GT(inkBox(letter).height(), 50) << "no letter drawn";
    if (c.serif) {
        EXPECT_GE(footOverStem(letter), 1.6) << "no serifs on the I";
    } else {
        EXPECT_LE(footOverStem(letter), 1.3) << "serifs on the I";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileFaces,
    testing::Values(FaceCase{"TimesNewRoman", "Times New Roman", variableRoman, true},
                    FaceCase{"Arial", "Arial", variableSwiss, false},
                    FaceCase{"UnknownRoman", "Face Nobody Has", variableRoman, true},
                    FaceCase{"UnknownSwiss", "Face Nobody Has", variableSwiss, false}),
    [](const testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

} // namespace

int main(int argc, char** argv) {
    pictures::chooseDrawingPlatform();
    QGuiApplication application(argc, argv);
    pictures::addStandInFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
