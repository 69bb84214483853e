#include "jpegwriter.h"
#include "pictures/jpeg/jpegreader.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <stop_token>
#include <thread>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

using fixtures::JpegColour;
using fixtures::JpegOptions;
using pictures::PictureError;

namespace {

std::string jpegError(const QByteArray& bytes) {
    try {
        pictures::readJpeg(bytes);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "(loaded)";
}

std::string message(int code) {
    return "Erreur JPEG #" + std::to_string(code);
}

// The whole picture as Qt's own reader decodes it, through the same library.
QImage fullDecode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setAllocationLimit(0);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

int worstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// The offset of the precision byte of the first start-of-frame marker.
qsizetype precisionOffset(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 4 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2))
            return i + 4;
    return -1;
}

} // namespace

TEST(JpegReader, DecodesEveryColourModelLikeAFullDecode) {
    const QImage image = fixtures::gradientImage(150, 90);
    const std::vector<std::pair<const char*, JpegOptions>> cases{
        {"baseline", {90, false, JpegColour::Rgb}},
        {"progressive", {75, true, JpegColour::Rgb}},
        {"grey", {90, false, JpegColour::Grey}},
        {"Adobe CMYK", {90, false, JpegColour::AdobeCmyk}},
        {"CMYK without Adobe's marker", {90, false, JpegColour::CmykWithoutMarker}},
        {"Adobe YCCK", {90, false, JpegColour::AdobeYcck}},
    };
    for (const auto& [name, options] : cases) {
        SCOPED_TRACE(name);
        const QByteArray bytes = fixtures::encodeJpeg(image, options);
        const auto picture = pictures::readJpeg(bytes);
        ASSERT_EQ(picture.size, QSize(150, 90));
        const QImage reference = fullDecode(bytes);
        ASSERT_EQ(reference.size(), QSize(150, 90));
        const bool rgb = options.colour == JpegColour::Rgb;
        EXPECT_LE(worstDifference(picture.pixels.convertToFormat(QImage::Format_ARGB32), reference),
                  rgb || options.colour == JpegColour::Grey ? 0 : 1);
        // And close to what was encoded: CMYK and YCCK files are read as inverted.
        if (options.colour != JpegColour::Grey) {
            EXPECT_LT(meanDifference(picture.pixels, image), rgb ? 3.0 : 4.0);
        }
    }
}

TEST(JpegReader, ShowsTheTopLeftOfALargePictureAsAFullDecodeWould) {
    // Width and height beyond the area, neither a multiple of the block size.
    const QImage image = fixtures::gradientImage(2613, 2109);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray bytes = fixtures::encodeJpeg(image, {85, progressive, JpegColour::Rgb});
        const auto picture = pictures::readJpeg(bytes);
        EXPECT_EQ(picture.size, QSize(2613, 2109));
        ASSERT_EQ(picture.pixels.size(), QSize(2000, 2000));
        const QImage reference = fullDecode(bytes).copy(0, 0, 2000, 2000);
        EXPECT_EQ(worstDifference(picture.pixels.convertToFormat(QImage::Format_ARGB32), reference),
                  0);
    }
}

TEST(JpegReader, ReportsTheLibraryMessageNumberWhenTheHeaderCannotBeRead) {
    const QByteArray good = fixtures::encodeJpeg(fixtures::gradientImage(32, 16));
    const qsizetype precision = precisionOffset(good);
    ASSERT_GT(precision, 0);
    QByteArray twelveBits = good;
    twelveBits[precision] = 12;
    QByteArray noFrame = good;
    noFrame[precision - 3] = char(0xC3); // lossless: not for the 8-bit interface
    const std::vector<std::pair<const char*, std::pair<QByteArray, int>>> cases{
        {"empty", {QByteArray(), JERR_INPUT_EMPTY}},
        {"not a JPEG", {QByteArray("GIF89a..."), JERR_NO_SOI}},
        {"twelve-bit samples", {twelveBits, JERR_BAD_PRECISION}},
    };
    for (const auto& [name, input] : cases)
        EXPECT_EQ(jpegError(input.first), message(input.second)) << name;
    // Headers that end early or describe what the 8-bit interface cannot decode.
    const std::vector<std::pair<const char*, QByteArray>> unreadable{
        {"only the start marker", good.left(2)},
        {"header cut in its frame", good.left(precision)},
        {"lossless frame", noFrame},
    };
    for (const auto& [name, bytes] : unreadable)
        EXPECT_EQ(jpegError(bytes).rfind("Erreur JPEG #", 0), 0u)
            << name << ": " << jpegError(bytes);
}

TEST(JpegReader, ShowsWhatDamagedDataStillHolds) {
    const QImage image = fixtures::gradientImage(64, 64);
    const QByteArray good = fixtures::encodeJpeg(image);
    // Cut in the middle of the entropy-coded data: the header reads, the rest is the library's
    // filling.
    const auto cut = pictures::readJpeg(good.left(good.size() * 2 / 3));
    EXPECT_EQ(cut.size, QSize(64, 64));
    const auto whole = pictures::readJpeg(good);
    EXPECT_EQ(cut.pixels.pixel(3, 3), whole.pixels.pixel(3, 3)) << "the first rows are intact";
}

namespace {

constexpr std::uint64_t MiB = std::uint64_t(1) << 20;

QImage flat(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(32, 64, 96));
    return image;
}

// The decoding that a hostile file gets: within a ceiling that the claimed
// picture would far exceed, counting the rows libjpeg decodes.
struct Outcome {
    std::string error; // empty when it loaded
    QSize size;
    QSize pixels;
    int decodedRows = -1;
};

Outcome decodeWithin(const QByteArray& bytes, QSize previewBound) {
    pictures::JpegDecoding how;
    how.memoryCeiling = 64 * MiB;
    how.wholeWithin = previewBound;
    Outcome outcome;
    std::atomic<int> rows = -1;
    how.decodedRows = &rows;
    try {
        const auto picture = pictures::decodeJpeg(bytes, how);
        outcome.size = picture.size;
        outcome.pixels = picture.pixels.size();
    } catch (const PictureError& error) {
        outcome.error = error.what();
    }
    outcome.decodedRows = rows;
    return outcome;
}

struct Hostile {
    const char* name;
    JpegOptions options;
    QSize claimed;
    bool cut;                // after the first scan header, or the whole file
    bool breakAScan;         // a later scan header made invalid
    int expectedError;       // 0: loads at the claimed size
    int restarts = 0;        // restart markers with nothing between them, after the scan header
    int rowsAtMost = 5 * 16; // of those libjpeg decodes: a few past the end of the data
};

class HostileHeader : public ::testing::TestWithParam<Hostile> {};

// Offset of the last scan header's spectral selection start (Ss).
qsizetype lastScanSelection(const QByteArray& jpeg) {
    qsizetype found = -1;
    for (qsizetype i = 2; i + 4 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xDA)
            found = i + 5 + 2 * uchar(jpeg[i + 4]);
    return found;
}

} // namespace

// Cost bounded by the data: a file that cannot fill the coefficients of the
// picture it claims is refused before libjpeg allocates them (within the ceiling
// given, a claim far beyond it fails with that refusal, not for memory); one of a
// single scan whose data ends early loads at its size, decoded only a few rows
// past the end, however many rows it claims.
TEST_P(HostileHeader, CostsNoMoreThanItsDataHolds) {
    const Hostile& c = GetParam();
    QByteArray bytes = fixtures::claimingSize(
        fixtures::encodeJpeg(fixtures::gradientImage(48, 40), c.options), c.claimed, c.cut);
    if (c.restarts)
        bytes = fixtures::withEmptyRestarts(bytes, c.restarts);
    if (c.breakAScan) {
        const qsizetype selection = lastScanSelection(bytes);
        ASSERT_GT(selection, 0);
        bytes[selection] = char(70); // no such coefficient
    }
    for (const QSize bound : {QSize(), QSize(200, 200)}) {
        SCOPED_TRACE(bound.isEmpty() ? "load" : "preview");
        const Outcome got = decodeWithin(bytes, bound);
        if (c.expectedError) {
            EXPECT_EQ(got.error, message(c.expectedError));
            continue;
        }
        ASSERT_EQ(got.error, "");
        EXPECT_EQ(got.size, c.claimed);
        if (bound.isEmpty())
            EXPECT_EQ(got.pixels, c.claimed.boundedTo(QSize(2000, 2000)));
        else
            EXPECT_LT(std::max(got.pixels.width(), got.pixels.height()), 4 * 200);
        EXPECT_LE(got.decodedRows, c.rowsAtMost) << "of " << c.claimed.height();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Claims, HostileHeader,
    ::testing::Values(
        Hostile{"Progressive65000", {90, true}, {65000, 65000}, true, false, JERR_INPUT_EOF},
        Hostile{"ProgressiveGrey65000",
                {90, true, JpegColour::Grey},
                {65000, 65000},
                true,
                false,
                JERR_INPUT_EOF},
        Hostile{"Progressive10000", {90, true}, {10000, 10000}, true, false, JERR_INPUT_EOF},
        Hostile{"WholeProgressive12000", {90, true}, {12000, 9000}, false, false, JERR_INPUT_EOF},
        Hostile{"DamagedProgressive20000", {90, true}, {20000, 20000}, false, true, JERR_INPUT_EOF},
        Hostile{"Baseline30000", {90, false}, {30000, 30000}, true, false, 0},
        Hostile{"Baseline65000", {90, false}, {65000, 65000}, true, false, 0},
        Hostile{"BaselineWide", {90, false}, {65000, 2400}, true, false, 0},
        Hostile{"BaselineTall", {90, false}, {1200, 65000}, true, false, 0},
        Hostile{"WholeBaseline40000", {90, false}, {40000, 40000}, false, false, 0},
        // Eight blocks a byte at most: of 60 kB, 480 000 blocks, 20 of its rows of MCUs.
        Hostile{
            "BaselineOfEmptyRestarts", {90, false}, {65000, 65000}, true, false, 0, 30000, 24 * 16},
        Hostile{"GreyBaseline45000", {90, false, JpegColour::Grey}, {45000, 45000}, true, false, 0},
        Hostile{
            "Arithmetic65000", {90, false, JpegColour::Rgb, true}, {65000, 65000}, true, false, 0},
        // Eight blocks a byte of its 60 kB beyond 250 000: 730 000 blocks, 31
        // rows of MCUs of 24 375 blocks and 16 rows, then four rows more.
        Hostile{"ArithmeticOfEmptyRestarts",
                {90, false, JpegColour::Rgb, true},
                {65000, 65000},
                true,
                false,
                0,
                30000,
                36 * 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegReader, RepeatsTheFillingPastTheEndOfTheData) {
    const QByteArray good = fixtures::encodeJpeg(fixtures::gradientImage(640, 480));
    const QByteArray cut = good.left(good.size() / 3);
    std::atomic<int> decodedRows = 0;
    pictures::JpegDecoding how;
    how.decodedRows = &decodedRows;
    const QImage shown = pictures::decodeJpeg(cut, how).pixels;
    EXPECT_LT(decodedRows, 480);
    // Qt reads the same library to the last row: what it shows past the end is
    // what the reader repeats.
    const QImage reference = fullDecode(cut);
    ASSERT_EQ(reference.size(), QSize(640, 480));
    EXPECT_EQ(worstDifference(shown.convertToFormat(QImage::Format_ARGB32), reference), 0);
}

TEST(JpegReader, DecodesAFileOfOneColourWhoseDataHoldsTheLeastPerBlockWhole) {
    // The least data a picture's blocks can come from: no bound may take it for
    // a file too short for its picture.
    for (const bool progressive : {true, false}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray bytes = fixtures::encodeJpeg(flat(QSize(3000, 3000)), {75, progressive});
        std::atomic<int> decodedRows = 0;
        pictures::JpegDecoding how;
        how.decodedRows = &decodedRows;
        const auto picture = pictures::decodeJpeg(bytes, how);
        EXPECT_EQ(picture.size, QSize(3000, 3000));
        EXPECT_EQ(decodedRows, 2000);
        ASSERT_EQ(picture.pixels.size(), QSize(2000, 2000));
        const QRgb corner = picture.pixels.pixel(1999, 1999);
        EXPECT_LE(std::abs(qBlue(corner) - 96), 2) << std::hex << corner;
    }
}

// Scans repeated on next to no data walk the picture again and again: past
// what the file's data can hold, such a file is refused while its scans are
// read; a file of its usual scans, and a few more, loads.
TEST(JpegReader, RefusesScansThatWalkThePictureFarMoreOftenThanItsDataHolds) {
    const QByteArray bytes =
        fixtures::encodeJpeg(flat(QSize(2048, 2048)), {90, true, JpegColour::Grey});
    for (const auto& [times, refused] : {std::pair{0, false}, {4, false}, {1000, true}}) {
        SCOPED_TRACE(times);
        const QByteArray repeated = fixtures::repeatingItsLastScan(bytes, times);
        for (const QSize bound : {QSize(), QSize(200, 200)}) {
            const Outcome got = decodeWithin(repeated, bound);
            EXPECT_EQ(got.error, refused ? message(JERR_INPUT_EOF) : "") << repeated.size();
        }
    }
}

TEST(JpegReader, RefusesAProgressiveFileThatNeedsMoreThanTheCeiling) {
    pictures::JpegDecoding small;
    small.memoryCeiling = 16 * MiB;
    const auto progressive = [](int side) {
        return fixtures::encodeJpeg(fixtures::gradientImage(side, side), {85, true});
    };
    // 3 bytes of coefficients a pixel at 4:2:0; a file of one scan keeps none.
    EXPECT_EQ(pictures::decodeJpeg(progressive(2000), small).size, QSize(2000, 2000)); // 12 MB
    EXPECT_EQ(
        pictures::decodeJpeg(fixtures::encodeJpeg(fixtures::gradientImage(3000, 3000)), small).size,
        QSize(3000, 3000));
    try {
        pictures::decodeJpeg(progressive(2600), small); // 20 MB
        ADD_FAILURE() << "loaded beyond the ceiling";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.what(), message(JERR_OUT_OF_MEMORY));
    }
}

namespace {

int scanCount(const QByteArray& jpeg) {
    return int(jpeg.count("\xFF\xDA"));
}

// The blocks of one component at full resolution: those of a grey picture.
std::uint64_t greyBlocks(QSize size) {
    return std::uint64_t((size.width() + 7) / 8) * std::uint64_t((size.height() + 7) / 8);
}

} // namespace

// Arithmetic coding may spend next to nothing on a block: a plain picture of
// the whole area takes a few hundred bytes, in one scan or several.
TEST(JpegReader, DecodesAPlainArithmeticCodedPictureOfTheWholeArea) {
    for (const auto& [name, options] :
         {std::pair{"progressive", JpegOptions{75, true, JpegColour::Rgb, true}},
          std::pair{"progressive grey", JpegOptions{75, true, JpegColour::Grey, true}},
          std::pair{"sequential", JpegOptions{75, false, JpegColour::Rgb, true}}}) {
        SCOPED_TRACE(name);
        // Neutral grey, whose colour differences are 0 throughout.
        QImage picture(2000, 2000, QImage::Format_RGB32);
        picture.fill(qRgb(100, 100, 100));
        const QByteArray bytes = fixtures::encodeJpeg(picture, options);
        // Far less than one bit a block.
        ASSERT_LT(bytes.size(), 2000);
        for (const QSize bound : {QSize(), QSize(200, 200)}) {
            const Outcome got = decodeWithin(bytes, bound);
            ASSERT_EQ(got.error, "") << bytes.size() << " bytes";
            EXPECT_EQ(got.size, QSize(2000, 2000));
        }
        const QImage shown = pictures::readJpeg(bytes).pixels;
        ASSERT_EQ(shown.size(), QSize(2000, 2000));
        const QRgb colour = qRgb(100, 100, 100);
        for (const QPoint at : {QPoint(0, 0), QPoint(1999, 1999)}) {
            const QRgb got = shown.pixel(at);
            EXPECT_LE(std::max({std::abs(qRed(got) - qRed(colour)),
                                std::abs(qGreen(got) - qGreen(colour)),
                                std::abs(qBlue(got) - qBlue(colour))}),
                      2)
                << std::hex << got;
        }
    }
}

// A single arithmetic-coded scan may spend nothing on a block: a plain picture
// of any size is a few hundred bytes. Past its data, here two blocks and the end
// marker, it decodes from zeros, which cost nothing either. It is read as far
// as eight blocks a byte of the file beyond the blocks of a picture the area
// shows whole; past that, the rows repeat the last one read.
TEST(JpegReader, ReadsASingleArithmeticScanAsFarAsItsFileMayHold) {
    const QByteArray twoBlocks =
        fixtures::encodeJpeg(flat(QSize(16, 8)), {75, false, JpegColour::Grey, true});
    // Grey: one block an MCU, and a row of MCUs one row at an eighth of the size.
    const int atTheBound = int(std::sqrt(double(pictures::jpegArithmeticScanBlocks))) * 8;
    for (const auto& [side, wholeRead] : {std::pair{atTheBound, true}, {2 * atTheBound, false}}) {
        SCOPED_TRACE(side);
        pictures::JpegDecoding how;
        how.wholeWithin = QSize(200, 200);
        std::atomic<int> rows = 0;
        how.decodedRows = &rows;
        const auto picture =
            pictures::decodeJpeg(fixtures::claimingSize(twoBlocks, QSize(side, side), false), how);
        EXPECT_EQ(picture.size, QSize(side, side));
        if (wholeRead) {
            EXPECT_EQ(rows, side / 8);
            continue;
        }
        EXPECT_LT(rows, side / 8 * 3 / 5);
        const QImage& pixels = picture.pixels;
        ASSERT_GT(pixels.height(), 2);
        for (int x = 0; x < pixels.width(); ++x)
            ASSERT_EQ(pixels.pixel(x, pixels.height() - 1), pixels.pixel(x, pixels.height() / 2))
                << x;
    }
}

// A file of several scans may fill no more coefficients than its data can: 1024
// bytes of them a byte with Huffman coding, and with arithmetic coding at least
// those of a picture that the area shows whole. One block more is refused.
TEST(JpegReader, HoldsTheCoefficientsOfAFileOfSeveralScansToItsData) {
    const auto cut = [](JpegOptions options, QSize claimed) {
        return fixtures::claimingSize(fixtures::encodeJpeg(flat(QSize(16, 8)), options), claimed,
                                      true);
    };
    const JpegOptions huffman{90, true, JpegColour::Grey};
    const JpegOptions arithmetic{90, true, JpegColour::Grey, true};
    const qsizetype fileBytes = cut(huffman, QSize(8, 8)).size();
    // One row of blocks, 128 bytes of coefficients each.
    const int widest = int(pictures::jpegCoefficientBytesPerFileByte / 128 * 8 * fileBytes);
    ASSERT_LT(widest + 8, 65536);
    // Blocks of 8 x 8, 2 bytes a coefficient, one component.
    const int arithmeticSide = int(std::sqrt(pictures::jpegArithmeticCoefficientBytes / 2));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool refused;
    };
    const std::vector<Case> cases{
        {"Huffman at the bound", cut(huffman, QSize(widest, 8)), false},
        {"Huffman a block past it", cut(huffman, QSize(widest + 8, 8)), true},
        {"arithmetic at the bound", cut(arithmetic, QSize(arithmeticSide, arithmeticSide)), false},
        {"arithmetic a row of blocks past it",
         cut(arithmetic, QSize(arithmeticSide, arithmeticSide + 8)), true},
    };
    ASSERT_LT(pictures::jpegCoefficientBytesPerFileByte * cases[2].bytes.size(),
              pictures::jpegArithmeticCoefficientBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QSize bound : {QSize(), QSize(200, 200)})
            EXPECT_EQ(decodeWithin(c.bytes, bound).error, c.refused ? message(JERR_INPUT_EOF) : "");
    }
}

// The usual progression walks a grey picture six times. Huffman-coded scans of
// next to no data walk it twice more, and 32 blocks a byte read; arithmetic-coded
// ones, which may spend next to nothing on a block, eight times in all.
TEST(JpegReader, RefusesScansThatWalkThePictureMoreOftenThanTheirCodingAllows) {
    const QSize side(2048, 2048);
    for (const bool arithmetic : {false, true}) {
        SCOPED_TRACE(arithmetic ? "arithmetic" : "Huffman");
        const QByteArray bytes =
            fixtures::encodeJpeg(flat(side), {75, true, JpegColour::Grey, arithmetic});
        ASSERT_EQ(scanCount(bytes), 6);
        const double blocks = double(greyBlocks(side));
        bool loaded = false, refused = false;
        for (int times = 0; times <= 12 && !refused; ++times) {
            const QByteArray repeated = fixtures::repeatingItsLastScan(bytes, times);
            const double allowed =
                double(arithmetic ? pictures::jpegArithmeticPictureWalks
                                  : pictures::jpegHuffmanPictureWalks) +
                double(pictures::jpegScanBlocksPerFileByte) * double(repeated.size()) / blocks;
            const bool beyond = scanCount(repeated) > allowed;
            SCOPED_TRACE(::testing::Message()
                         << scanCount(repeated) << " scans, " << allowed << " walks allowed");
            const Outcome got = decodeWithin(repeated, QSize());
            EXPECT_EQ(got.error, beyond ? message(JERR_INPUT_EOF) : "") << repeated.size();
            (beyond ? refused : loaded) = true;
        }
        EXPECT_TRUE(loaded && refused) << "both sides of the bound tried";
    }
    // The bounds where they fall for this picture: Huffman-coded, its data
    // allows ten walks; arithmetic-coded, its few hundred bytes next to none
    // beyond the eight.
    for (const auto& [arithmetic, lastLoading] : {std::pair{false, 10}, std::pair{true, 8}}) {
        SCOPED_TRACE(arithmetic ? "arithmetic, at the bound" : "Huffman, at the bound");
        const QByteArray bytes =
            fixtures::encodeJpeg(flat(side), {75, true, JpegColour::Grey, arithmetic});
        const QByteArray atBound = fixtures::repeatingItsLastScan(bytes, lastLoading - 6);
        const QByteArray pastIt = fixtures::repeatingItsLastScan(bytes, lastLoading - 5);
        EXPECT_EQ(decodeWithin(atBound, QSize()).error, "");
        EXPECT_EQ(decodeWithin(pastIt, QSize(200, 200)).error, message(JERR_INPUT_EOF));
    }
}

namespace {

// Decodes on a thread of its own until the test asks it to stop.
struct StoppableDecode {
    std::stop_source stop;
    std::atomic<int> rows = 0;
    std::atomic<bool> done = false;
    bool abandoned = false;
    std::thread thread;

    StoppableDecode(const QByteArray& bytes, QSize bound) {
        thread = std::thread([this, &bytes, bound] {
            pictures::JpegDecoding how;
            how.wholeWithin = bound;
            how.decodedRows = &rows;
            how.abandon = stop.get_token();
            try {
                pictures::decodeJpeg(bytes, how);
            } catch (const pictures::PreviewAbandoned&) {
                abandoned = true;
            }
            done = true;
        });
    }
    ~StoppableDecode() { thread.join(); }
};

} // namespace

// A preview no longer wanted stops within the iMCU row being decoded.
TEST(JpegReader, StopsWithinARowOfMcusOnceAskedTo) {
    const QByteArray bytes = fixtures::encodeJpeg(fixtures::gradientImage(2000, 2000));
    const int imcuRows = 16; // 4:2:0
    bool caught = false;
    // The decoding may end before this thread has seen it start, on a busy machine.
    for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
        int rowsWhenAsked = 0;
        {
            StoppableDecode decode(bytes, QSize());
            while (!decode.done && decode.rows < 64)
                std::this_thread::yield();
            if (decode.done)
                continue;
            decode.stop.request_stop();
            rowsWhenAsked = decode.rows;
            decode.thread.join();
            decode.thread = std::thread([] {});
            caught = true;
            EXPECT_TRUE(decode.abandoned);
            EXPECT_LE(decode.rows, rowsWhenAsked + 2 * imcuRows);
        }
    }
    EXPECT_TRUE(caught) << "the decoding always ended before it could be stopped";
}

TEST(JpegReader, StopsBeforeReadingTheScansOfAPreviewNoLongerWanted) {
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray bytes =
            fixtures::encodeJpeg(fixtures::gradientImage(640, 480), {90, progressive});
        std::stop_source stop;
        stop.request_stop();
        std::atomic<int> rows = -1;
        pictures::JpegDecoding how;
        how.wholeWithin = QSize(200, 200);
        how.decodedRows = &rows;
        how.abandon = stop.get_token();
        EXPECT_THROW(pictures::decodeJpeg(bytes, how), pictures::PreviewAbandoned);
        EXPECT_LE(rows, 0);
        EXPECT_NO_THROW(
            pictures::previewJpeg(bytes, QSize(200, 200), std::stop_source().get_token()));
    }
}
