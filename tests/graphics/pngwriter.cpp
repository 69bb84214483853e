/*
 * Builds PNG files byte by byte and alters finished ones, so that tests can have layouts and
 * untrue claims that an ordinary writer would not give. A picture from samples goes through three
 * stages: its rows are put in stored order behind filter bytes, deflated, and wrapped with the
 * header and end marker into checksummed chunks. The functions that alter a PNG find their place
 * by fixed distances from its start or its end, so they need the header chunk first and an empty
 * end chunk last.
 */
#include "pngwriter.h"

#include <QBuffer>
#include <QtEndian>

#include <array>
#include <vector>

#include <zlib.h>

#include <gtest/gtest.h>

namespace fixtures {

namespace {

// The CRC-32 that PNG prescribes, from zlib with the starting value 0. pngChunk runs it over type
// and data together, not over the length.
uint32_t checksum(const QByteArray& bytes) {
    return uint32_t(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray bigEndian(uint32_t value) {
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

constexpr qsizetype signatureSize = 8;
// Four bytes each of length, type and checksum around no data: 4 + 4 + 0 + 4 = 12.
constexpr qsizetype endChunkSize = 12;

// Samples per pixel for a PNG colour type; grey (0) falls to the default of one.
int channelsOf(int colourType) {
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// Adam7's passes: first row, row step, first column, column step.
constexpr std::array<std::array<int, 4>, 7> adam7{{{0, 8, 0, 8},
                                                   {0, 8, 4, 8},
                                                   {4, 8, 0, 4},
                                                   {0, 4, 2, 4},
                                                   {2, 4, 0, 2},
                                                   {0, 2, 1, 2},
                                                   {1, 2, 0, 1}}};

// The rows as the image data holds them, each after its filter byte (none).
// Those of an interlaced picture are the rows of each pass in turn.
QByteArray filteredRows(const PngLayout& layout, const QByteArray& samples, int rows) {
    // Whole bytes only: RGBA at 16 bits gives 4 * 16 / 8 = 8, while a depth below 8 would round
    // down, for grey to 0.
    const qsizetype pixelBytes = channelsOf(layout.colourType) * layout.bitDepth / 8;
    const qsizetype stride = layout.size.width() * pixelBytes;
    QByteArray out;
    // A plain picture is treated as a single pass that starts at 0 and steps by 1, so one loop
    // serves both layouts.
    const std::vector<std::array<int, 4>> passes =
        layout.interlaced ? std::vector(adam7.begin(), adam7.end())
                          : std::vector<std::array<int, 4>>{{0, 1, 0, 1}};
    for (const auto& [firstRow, rowStep, firstColumn, columnStep] : passes) {
        // A pass without columns has no rows either.
        if (firstColumn >= layout.size.width())
            continue;
        // For a width of 5 in RGBA at 8 bits, the first pass takes column 0 alone, a row of 1 + 4
        // bytes; the last takes all five columns of rows 1, 3 and so on, 1 + 20 bytes each. A pass
        // that starts below the last row adds nothing.
        for (int y = firstRow; y < rows; y += rowStep) {
            out.append('\0');
            for (int x = firstColumn; x < layout.size.width(); x += columnStep)
                out.append(samples.constData() + y * stride + x * pixelBytes, pixelBytes);
        }
    }
    return out;
}

QByteArray compressed(const QByteArray& data, bool finished) {
    // The zeroed fields make zlib use its own allocator; deflateInit reads them.
    z_stream stream{};
    deflateInit(&stream, 9);
    // One deflate call has to take all the input, so the output must be large enough from the
    // start. The spare 64 bytes leave room for the marker that a sync flush appends.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Z_FINISH closes the stream with its final block and checksum. Z_SYNC_FLUSH writes out all
    // the input but leaves the stream open, so a reader can unpack the rows held and then runs out
    // of data.
    deflate(&stream, finished ? Z_FINISH : Z_SYNC_FLUSH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save is reported as a test failure, yet the bytes are still returned.
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

// The claimed length goes in as given, whatever the size of the data. As the checksum leaves the
// length out, it stays right even when the claim is untrue.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data, uint32_t claimed) {
    return bigEndian(claimed) + type + data + bigEndian(checksum(type + data));
}

QByteArray withPngChunkBeforeTheEnd(const QByteArray& png, const QByteArray& type,
                                    const QByteArray& data, uint32_t claimed) {
    const qsizetype end = png.size() - endChunkSize;
    return png.left(end) + pngChunk(type, data, claimed) + png.mid(end);
}

QByteArray pngClaimingSize(const QByteArray& png, QSize size) {
    // The header chunk comes first: its length and type, then 13 bytes.
    const qsizetype headerData = signatureSize + 8;
    QByteArray header = png.mid(headerData, 13);
    // Width and height are the first two big-endian fields of the header data. Depth, colour type
    // and the rest keep their values, and so does the image data.
    qToBigEndian(uint32_t(size.width()), header.data());
    qToBigEndian(uint32_t(size.height()), header.data() + 4);
    // Resumes at 16 + 13 + 4 = 33, past the old header's checksum, since pngChunk has written a
    // new one.
    return png.left(signatureSize) + pngChunk("IHDR", header, 13) + png.mid(headerData + 13 + 4);
}

QByteArray pngOfSamples(const PngLayout& layout, const QByteArray& samples) {
    // Bytes 10 and 11, the compression and filter methods, stay at 0, the one value PNG defines
    // for each.
    QByteArray header(13, '\0');
    qToBigEndian(uint32_t(layout.size.width()), header.data());
    qToBigEndian(uint32_t(layout.size.height()), header.data() + 4);
    header[8] = char(layout.bitDepth);
    header[9] = char(layout.colourType);
    header[12] = char(layout.interlaced ? 1 : 0);
    // A negative count or one of at least the height means a complete picture. With 4 rows held of
    // 10, the header still says 10 but the stream stops, unfinished, after 4.
    const bool whole = layout.rowsHeld < 0 || layout.rowsHeld >= layout.size.height();
    const int rows = whole ? layout.size.height() : layout.rowsHeld;
    QByteArray png("\x89PNG\r\n\x1a\n", signatureSize);
    png += pngChunk("IHDR", header, 13);
    const QByteArray data = compressed(filteredRows(layout, samples, rows), whole);
    png += pngChunk("IDAT", data, uint32_t(data.size()));
    return png + pngChunk("IEND", {}, 0);
}

QByteArray rgbaSamples(const QImage& image) {
    // ARGB32 keeps colours unmultiplied by alpha, as PNG stores them: half-transparent red gives
    // 255, 0, 0, 128.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray samples;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            samples.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
            samples.append(char(qAlpha(p)));
        }
    return samples;
}

} // namespace fixtures
