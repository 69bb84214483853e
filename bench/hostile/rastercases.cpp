/*
 * Builds the raster cases in memory: compact files whose headers, chunks or compressed data stand
 * for far more than their own bytes. Small real pictures are encoded first, then given a larger
 * claimed size, extra scans, empty restart intervals or an oversized chunk claim. Several results
 * are used twice, once as a file or icon and once wrapped in an EMF, so that the same bytes reach
 * a reader by two routes. The returned table pairs each with its label and extension.
 */
#include "hostilecase.h"

#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "metafile/emfwriter.h"
#include "pngwriter.h"

#include "pictures/decoding/embeddedpicture.h"

#include <QImage>

namespace hostile {

namespace {

QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A text chunk claiming about 1.2 GB, holding a few bytes.
QByteArray pngWithHugeTextClaim() {
    // The length 10 is explicit because the text holds a null byte: 7 for the keyword, 1 for the
    // null, 2 for "ok". The claimed length 0x48000000 is 1207959552 bytes.
    return fixtures::withPngChunkBeforeTheEnd(
        fixtures::encodePng(filled(QSize(16, 16), 0xFFFF0000)), "tEXt",
        QByteArray("Comment\0ok", 10), 0x48000000);
}

// The compression value must fit the bits: callers pass 5 with PNG data and 4 with JPEG data. The
// size is both the source rectangle and the size in the bitmap header, so a picture that is not 16
// x 16 should come with its own.
QByteArray emfOfBitmap(const QByteArray& bits, uint32_t compression, QSize size = QSize(16, 16)) {
    EmfWriter emf;
    emf.addStretchDib(QRect(0, 0, 100, 100), QRect(QPoint(0, 0), size),
                      dibInfo(size.width(), size.height(), 0, 0, compression), bits);
    return emf.bytes();
}

// The second member chooses progressive coding and the last arithmetic coding;
// sequentialArithmetic below differs from this one in the second alone.
const fixtures::JpegOptions plainArithmetic{75, true, fixtures::JpegColour::Rgb, true};
const fixtures::JpegOptions greyArithmetic{75, true, fixtures::JpegColour::Grey, true};

// Runs of one index along every row of a picture of `side` x `side`.
QByteArray longRuns(int side, int rows) {
    // Each pair is a run length and a colour index. A side of 65535 takes exactly 257 runs of 255,
    // so a row costs 514 bytes plus 2 for its end, and 120 rows come to 61920 bytes. That leaves
    // room for the headers below the 64 KB that hostile_bench allows.
    QByteArray runs;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < side; x += 255)
            runs.append(char(255)).append(char(1));
        // The length is given because a plain literal would stop at its first null and append
        // nothing.
        runs.append(QByteArray("\0\0", 2));
    }
    return runs;
}

} // namespace

std::vector<HostileCase> rasterCases() {
    const QByteArray plain2000 =
        fixtures::encodeJpeg(filled(QSize(2000, 2000), 0xFF646464), plainArithmetic);
    // The most an arithmetic-coded file may hold: 32 MB of coefficients, walked eight times.
    const QByteArray widest = fixtures::repeatingItsLastScan(
        fixtures::encodeJpeg(filled(QSize(4000, 4000), 0xFF646464), greyArithmetic), 2);
    // Only the claimed size grows; the coded data is still that of a 48 x 40 picture. The same
    // holds for the other claimed sizes below.
    const QByteArray huffmanHeader =
        fixtures::claimingSize(fixtures::encodeJpeg(fixtures::gradientImage(48, 40), {90, true}),
                               QSize(20000, 20000), true);
    const QByteArray baselineHeader = fixtures::claimingSize(
        fixtures::encodeJpeg(fixtures::gradientImage(48, 40)), QSize(65000, 65000), true);
    const QByteArray sequentialArithmetic = fixtures::encodeJpeg(
        fixtures::gradientImage(48, 40), {75, false, fixtures::JpegColour::Rgb, true});
    const QByteArray arithmeticToItsMarker =
        fixtures::claimingSize(sequentialArithmetic, QSize(65000, 65000), false);
    const QByteArray arithmeticRestarts = fixtures::withEmptyRestarts(
        fixtures::claimingSize(sequentialArithmetic, QSize(65000, 65000), true), 30000);
    const QByteArray huffmanRestarts = fixtures::withEmptyRestarts(
        fixtures::claimingSize(fixtures::encodeJpeg(fixtures::gradientImage(48, 40)),
                               QSize(65000, 65000), true),
        30000);
    const QByteArray arithmeticHeader = fixtures::claimingSize(
        fixtures::encodeJpeg(fixtures::gradientImage(48, 40), plainArithmetic), QSize(65000, 65000),
        true);
    const QByteArray pngIcon =
        fixtures::iconFile({fixtures::IconEntry{QSize(16, 16), 32, pngWithHugeTextClaim()}});
    const QByteArray largestPng = fixtures::encodePng(filled(QSize(4096, 4000), 0xFF204060));
    // An icon's directory keeps width and height in a byte each, too small for 4096 or 4000, so
    // the entry says 0 and the PNG carries the real size.
    const QByteArray largestPngIcon =
        fixtures::iconFile({fixtures::IconEntry{QSize(0, 0), 32, largestPng}});
    // As many pixels as a carried picture may have, in rows as long as libpng reads.
    const QSize longRows(1000000, int(pictures::embeddedPixelLimit / 1000000));
    // Three bytes per pixel, widened to qsizetype before multiplying. One repeated byte lets the
    // many samples compress into a small file.
    const QByteArray longRowsPngIcon = fixtures::iconFile({fixtures::IconEntry{
        QSize(0, 0), 32,
        fixtures::pngOfSamples(
            {longRows, 2}, QByteArray(qsizetype(longRows.width()) * longRows.height() * 3, 'A'))}});
    const QList<QRgb> twoColours{0xFF000000, 0xFFFFFFFF};
    // Only 120 of the 65535 claimed rows have data, and their runs use index 1, the second of the
    // two colours.
    const QByteArray runLength = fixtures::bitmapFileWithBits(
        QSize(65535, 65535), fixtures::BitmapLayout{40, 8, 1, {}, false, twoColours},
        longRuns(65535, 120));
    // The last member is left out, so marksItsEnd stays false and hostile_bench never reports
    // these cases as shown in part.
    return {
        {"icon, PNG text chunk claiming 1.2 GB", "ico", pngIcon},
        {"EMF, PNG bitmap with that chunk", "emf", emfOfBitmap(pngWithHugeTextClaim(), 5)},
        {"icon, PNG of 4096 x 4000", "ico", largestPngIcon},
        {"EMF, that PNG as a bitmap", "emf", emfOfBitmap(largestPng, 5, QSize(4096, 4000))},
        {"icon, PNG of 1000000 x 16", "ico", longRowsPngIcon},
        {"JPEG, arithmetic progressive 2000 x 2000", "jpg", plain2000},
        {"JPEG, arithmetic progressive 4000 x 4000 grey, 8 walks", "jpg", widest},
        {"EMF, that JPEG as a bitmap", "emf", emfOfBitmap(plain2000, 4)},
        {"JPEG, arithmetic header claiming 65000 x 65000", "jpg", arithmeticHeader},
        {"JPEG, progressive header claiming 20000 x 20000", "jpg", huffmanHeader},
        {"JPEG, baseline header claiming 65000 x 65000", "jpg", baselineHeader},
        {"JPEG, arithmetic scan to its end marker, claiming 65000 x 65000", "jpg",
         arithmeticToItsMarker},
        {"JPEG, arithmetic, 30000 empty restart intervals of 65000 x 65000", "jpg",
         arithmeticRestarts},
        {"JPEG, baseline, 30000 empty restart intervals of 65000 x 65000", "jpg", huffmanRestarts},
        {"bitmap, run-length 65535 x 65535", "bmp", runLength},
    };
}

} // namespace hostile
