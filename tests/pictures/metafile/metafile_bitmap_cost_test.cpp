// A bitmap record costs the memory its bits can fill: rows cut short are
// completed with zeros, but a header that claims far more rows than its bits
// hold is not read.
#include "metafilechecks.h"

#include "pictures/decoding/embeddedpicture.h"
#include "pictures/metafile/metafile.h"
#include "pictures/metafile/recordbitmaps.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>

using pictures::readMetafile;

namespace {

struct BitmapClaim {
    const char* name;
    QByteArray info;
    QByteArray bits;
    // What the top of the picture shows: the bitmap's own red, the black of
    // the rows its bits do not reach, or nothing for a bitmap not read.
    enum { Red, Black, Nothing } top;
};

void PrintTo(const BitmapClaim& c, std::ostream* out) {
    *out << c.name;
}

QByteArray redRows(int width, int rows, int bitCount = 24) {
    const int stride = (width * bitCount + 31) / 32 * 4;
    QByteArray row;
    for (int x = 0; x < width; ++x) {
        row.append("\x00\x00\xFF\x00", bitCount / 8);
    }
    row.resize(stride, '\0');
    return row.repeated(rows);
}

} // namespace

class EmfBitmapClaim : public ::testing::TestWithParam<BitmapClaim> {};

TEST_P(EmfBitmapClaim, CostsNoMoreThanItsBitsCanFill) {
    const BitmapClaim& c = GetParam();
    const pictures::metafile::ByteReader info(c.info);
    const pictures::metafile::ByteReader bits(c.bits);
    const QImage image = pictures::metafile::recordBitmap(info, bits);
    EXPECT_EQ(image.isNull(), c.top == BitmapClaim::Nothing);
    // Rows cut short by at most a few megabytes, or sixteen times the bits
    // held, are completed; the image then holds about four bytes a pixel.
    const qint64 bound = 4 * std::max<qint64>(17 * c.bits.size(), 5 << 20);
    EXPECT_LE(image.sizeInBytes(), bound);

    EmfWriter emf;
    const int width = qFromLittleEndian<qint32>(c.info.constData() + 4);
    const int height = qFromLittleEndian<qint32>(c.info.constData() + 8);
    emf.addStretchDib(QRect(0, 0, 100, 100), QRect(0, 0, width, height), c.info, c.bits);
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    const QPoint top(50, 0);
    switch (c.top) {
    case BitmapClaim::Red:
        EXPECT_TRUE(isColor(pixels, top, Qt::red));
        break;
    case BitmapClaim::Black:
        EXPECT_TRUE(isColor(pixels, top, Qt::black));
        break;
    case BitmapClaim::Nothing:
        EXPECT_TRUE(isBlank(pixels, top));
        break;
    }
    // The bottom rows come from the bits whenever the bitmap is read.
    EXPECT_EQ(isColor(pixels, QPoint(50, 99), Qt::red), c.top != BitmapClaim::Nothing);
}

INSTANTIATE_TEST_SUITE_P(
    Bitmaps, EmfBitmapClaim,
    ::testing::Values(BitmapClaim{"Complete", dibInfo24(64, 64), redRows(64, 64), BitmapClaim::Red},
                      BitmapClaim{"RowsCutShort", dibInfo24(64, 64), redRows(64, 5),
                                  BitmapClaim::Black},
                      // 3 MB claimed, 40 rows held: a few megabytes of zeros are filled in.
                      BitmapClaim{"SmallClaimOfFewRows", dibInfo24(1024, 1024), redRows(1024, 40),
                                  BitmapClaim::Black},
                      // 16 MB claimed, 1 MB held: the zeros are at most sixteen times the bits.
                      BitmapClaim{"ASixteenthOfItsRows", dibInfo(2048, 2048, 32),
                                  redRows(2048, 128, 32), BitmapClaim::Black},
                      // 48 MB claimed, which a few bytes of bits cannot fill.
                      BitmapClaim{"LargeClaimOfAFewBytes", dibInfo24(4096, 4096),
                                  QByteArray(12, '\xFF'), BitmapClaim::Nothing},
                      BitmapClaim{"LargeClaimOfOneRow", dibInfo24(4096, 4096), redRows(4096, 1),
                                  BitmapClaim::Nothing},
                      BitmapClaim{"LargeClaimOfASeventeenthOfItsRows", dibInfo(2048, 2048, 32),
                                  redRows(2048, 120, 32), BitmapClaim::Nothing},
                      // 4.7 MB claimed, 40 rows held: more zeros than a few megabytes.
                      BitmapClaim{"JustOverAFewMegabytesOfFewRows", dibInfo24(1024, 1536),
                                  redRows(1024, 40), BitmapClaim::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmfBitmapSize, OfTheMostPixelsIsReadAndOfARowMoreIsNot) {
    // One bit a pixel, every row held.
    constexpr int width = 4096;
    constexpr int rows = int(pictures::embeddedPixelLimit / width);
    for (const auto& [height, read] : {std::pair{rows, true}, std::pair{rows + 1, false}}) {
        const QByteArray info =
            dibInfo(width, height, 1) + QByteArray("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
        const QByteArray bits(qsizetype(width / 8) * height, '\x55');
        const QImage image = pictures::metafile::recordBitmap(pictures::metafile::ByteReader(info),
                                                              pictures::metafile::ByteReader(bits));
        EXPECT_EQ(!image.isNull(), read) << height << " rows";
    }
}
