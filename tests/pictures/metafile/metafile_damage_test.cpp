/*
 * Feeds the metafile reader damaged or dishonest EMF and WMF bytes and checks that it either
 * returns a picture of bounded size or throws PictureError with one fixed message. Two builders
 * make whole files with a mix of records; the truncation and corruption tests cut or alter those
 * and pass each result to one shared checker. Other tests place false or excessive records among
 * good ones and look at the pixels, or the error, to see whether playback went on, stopped or was
 * refused. The last test replays input files kept in a directory.
 */
#include "metafilechecks.h"
#include "wmfwriter.h"

#include "pictures/metafile/metafile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

using pictures::DecodedPicture;
using pictures::PictureError;
using pictures::readMetafile;

// ---- damaged files

namespace {

// The order of the records matters to the truncation test: the first rectangle comes well before
// the font, text and bitmap, so a cut near the end leaves its record whole.
QByteArray richEmf() {
    EmfWriter emf = emfWithBrush(red);
    // Mode 8 is MM_ANISOTROPIC, in which the two extents set the scale. 100 over 100 keeps it at
    // one, so the coordinates below remain pixels.
    emf.add(emrSetMapMode, {8});
    emf.add(emrSetWindowExtEx, {100, 100});
    emf.add(emrSetViewportExtEx, {100, 100});
    emf.add(emrSaveDc, {});
    emf.add(emrIntersectClipRect, {5, 5, 95, 95});
    emf.add(emrRectangle, {10, 10, 30, 20});
    emf.add(emrPolygon, {0, 0, 0, 0, 3, 10, 10, 40, 10, 40, 40});
    emf.addFont(2, -12, 400, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {2});
    emf.addText(10, 50, QStringLiteral("abc"));
    emf.addStretchDib(QRect(60, 60, 20, 20), 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    emf.add(emrRestoreDc, {-1});
    return emf.bytes();
}

QByteArray richWmf() {
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0});
    wmf.add(0x012D, {0});
    wmf.add(0x020C, {100, 100});
    wmf.add(0x041B, {20, 30, 10, 10});
    wmf.add(0x0324, {3, 10, 10, 40, 10, 40, 40});
    wmf.add(0x0418, {90, 90, 50, 50});
    // TextOut holds its string before its position: the tail is the two letters, then y = 0x32 =
    // 50 and x = 0x0A = 10 as little-endian words. The explicit length 6 keeps the zero bytes, at
    // which a plain C string would end.
    wmf.addWithTail(0x0521, {2}, QByteArray("ab\x32\x00\x0A\x00", 6));
    wmf.addWithTail(0x0B41, {0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 60, 60},
                    dibInfo24(2, 2) + dibBits24(2, 2, {1, 2, 3, 4}));
    return wmf.bytes();
}

// A damaged file either is not a metafile or draws what it can; nothing else.
void expectReadOrRejected(const QByteArray& bytes) {
    // Only PictureError is caught, so an exception of another type escapes and fails the test.
    try {
        const DecodedPicture picture = readMetafile(bytes);
        EXPECT_LE(picture.pixels.width(), 2000);
        EXPECT_LE(picture.pixels.height(), 2000);
    } catch (const PictureError& error) {
        EXPECT_STREQ(error.what(), "MetaFichier incorrect");
    }
}

} // namespace

TEST(MetafileDamage, EveryTruncationIsReadOrRejected) {
    for (const QByteArray& whole : {richEmf(), richWmf()}) {
        // Starts with the empty file and stops one byte short of the whole one.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            expectReadOrRejected(whole.left(length));
        }
    }
}

TEST(MetafileDamage, TruncatedRecordsStillDrawTheRecordsBefore) {
    const QByteArray whole = richEmf();
    // Cut inside the last records: the first rectangle is already drawn.
    const DecodedPicture picture = readMetafile(whole.left(whole.size() - 100));
    EXPECT_TRUE(isColor(picture.pixels, QPoint(20, 15), Qt::red));
}

TEST(MetafileDamage, RandomlyCorruptedCopiesAreReadOrRejected) {
    // The seed is fixed, so a failing round comes back on the next run with the same bytes.
    std::mt19937 random(20261220);
    for (const QByteArray& whole : {richEmf(), richWmf()}) {
        for (int round = 0; round < 400; ++round) {
            // The copy shares its bytes with the whole file until the first write detaches it, so
            // damage does not build up from round to round.
            QByteArray copy = whole;
            // Gives 1 to 8 changes: a draw of 15 leaves 7, hence 8. Two changes may hit the same
            // byte.
            const int changes = 1 + int(random() % 8);
            for (int i = 0; i < changes; ++i) {
                copy[qsizetype(random() % uint32_t(copy.size()))] = char(random() & 0xFF);
            }
            expectReadOrRejected(copy);
        }
    }
}

struct LyingRecord {
    const char* name;
    uint32_t type;
    std::vector<int32_t> fields;
};

class EmfLyingRecord : public ::testing::TestWithParam<LyingRecord> {};

// The false record stands between the brush and a good rectangle, so a red pixel proves both that
// the brush survived it and that playback continued behind it.
TEST_P(EmfLyingRecord, IsSkippedAndTheRestDrawn) {
    EmfWriter emf = emfWithBrush(red);
    QByteArray tail;
    for (int32_t f : GetParam().fields) {
        appendU32(tail, uint32_t(f));
    }
    emf.addWithTail(GetParam().type, {}, tail);
    emf.add(emrRectangle, {10, 10, 30, 20});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(20, 15), Qt::red));
}

// The offsets in the bitmap cases count from the start of the record: 8 bytes of type and size
// plus 18 fields of 4 make 80, where the 40-byte header begins, and 80 + 40 = 120 is where the
// bits begin. In DibOfNoDepth that header is well placed, and its field of 1 means one plane in
// the low word and depth 0 in the high word.
INSTANTIATE_TEST_SUITE_P(
    Records, EmfLyingRecord,
    ::testing::Values(
        LyingRecord{"PolygonCountBeyondTheRecord", emrPolygon, {0, 0, 0, 0, 0x7FFFFFFF, 1, 2}},
        LyingRecord{"PolyPolygonCounts", 8, {0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 1, 2, 3}},
        LyingRecord{"ObjectIndexFarAway", emrCreateBrushIndirect, {0x7FFFFFFF, 0, green, 0}},
        LyingRecord{"SelectUnknownObject", emrSelectObject, {123456}},
        LyingRecord{"RestoreBeyondTheSaves", emrRestoreDc, {-1000000}},
        LyingRecord{"ClipRegionCountTooLarge", emrExtSelectClipRgn, {48, 1, 32, 1, 0x7FFFFFF, 16}},
        LyingRecord{"DibOffsetsOutside",
                    81,
                    {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0x7FFFFFF0, 40, 80, 16, 0, 0x00CC0020, 20, 20}},
        // Bits with a header of depth 0, which only JPEG and PNG bits may have.
        LyingRecord{"DibOfNoDepth", 81, {0,  0,   0,  0, 0,          0,  0,  0,  2,  2, 80,
                                         40, 120, 16, 0, 0x00CC0020, 20, 20, 40, 2,  2, 1,
                                         0,  0,   0,  0, 0,          0,  -1, -1, -1, -1}},
        LyingRecord{"HugeFontAndText", 82, {1, int32_t(0x80000000), 0, 0, 0, 400, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileDamage, ZeroSizedRecordEndsThePlayback) {
    // Whatever follows a record of no size cannot be found: what comes before
    // it is drawn, nothing after it.
    EmfWriter emf = emfWithBrush(red);
    emf.add(emrRectangle, {10, 10, 30, 20});
    emf.addHeaderClaiming(emrRectangle, 0);
    emf.add(emrRectangle, {50, 50, 70, 70});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    EXPECT_TRUE(isColor(pixels, QPoint(20, 15), Qt::red));
    EXPECT_TRUE(isBlank(pixels, QPoint(60, 60)));
}

TEST(MetafileDamage, ManySmallRecordsOnAHugePictureAreRefused) {
    // A full-area fill again and again, the most a few kilobytes can ask for:
    // far beyond what so small a file may cost, so not shown at all.
    EmfWriter emf(QRect(0, 0, 1'000'000, 1'000'000));
    emf.add(emrSelectObject, {nullPen});
    for (int i = 0; i < 400; ++i) {
        emf.add(emrRectangle, {0, 0, 100'000, 100'000});
    }
    EXPECT_EQ(messageOf(emf.bytes()), "MetaFichier incorrect");
}

TEST(MetafileDamage, KeptFuzzInputsAreReadOrRejected) {
    // Inputs that once crashed a reader or kept it busy for seconds.
    const QDir kept(QStringLiteral(SCOPELUNE_FUZZ_REGRESSIONS));
    const QStringList files = kept.entryList({"*.emf", "*.wmf"}, QDir::Files);
    // Without this check a wrong or empty directory would run the loop zero times and pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(kept.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        SCOPED_TRACE(name.toStdString());
        expectReadOrRejected(file.readAll());
    }
}
