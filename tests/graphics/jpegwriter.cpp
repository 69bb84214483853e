/*
 * Builds the JPEG files the tests read. One function encodes a picture through libjpeg into
 * memory; the others take finished files and edit their marker segments as bytes, to claim another
 * size, add empty restart intervals or repeat a scan. The edits rely on the layout of the file
 * they get, such as an end marker in the last two bytes. A gradient supplies source pictures of
 * any size.
 */
#include "jpegwriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

QByteArray encodeJpeg(const QImage& source, const JpegOptions& options) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err =
        jpeg_std_error(&errors); // a failure here is a fault of the test itself: libjpeg exits
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and enlarges this buffer itself; the final address and size are known only
    // after jpeg_finish_compress, and freeing it is left to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    const int components = options.colour == JpegColour::Grey  ? 1
                           : options.colour == JpegColour::Rgb ? 3
                                                               : 4;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults are chosen from in_color_space, so it must be set first. They also reset the
    // marker, colour space and quality, so each override has to come after this call.
    jpeg_set_defaults(&info);
    if (options.colour == JpegColour::CmykWithoutMarker)
        info.write_Adobe_marker = FALSE;
    else if (options.colour == JpegColour::AdobeYcck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, options.quality, TRUE);
    // The scan script depends on the components and the JPEG colour space, which must be settled
    // by now.
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(image.width()) * components);
    while (info.next_scanline < info.image_height) {
        const auto* in =
            reinterpret_cast<const QRgb*>(image.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = in[x];
            JSAMPLE* out = &row[std::size_t(x) * components];
            if (components == 1) {
                out[0] = JSAMPLE(qGray(c));
            } else if (components == 3) {
                out[0] = JSAMPLE(qRed(c)), out[1] = JSAMPLE(qGreen(c)), out[2] = JSAMPLE(qBlue(c));
            } else { // inverted CMYK: with K at 255, C M Y are the colour's R G B
                // Pure red is stored as 255, 0, 0, 255: no cyan, full magenta and yellow, no
                // black.
                out[0] = JSAMPLE(qRed(c)), out[1] = JSAMPLE(qGreen(c)), out[2] = JSAMPLE(qBlue(c));
                out[3] = 255;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied before the buffer is freed; destroying the compressor does not free it.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QByteArray claimingSize(const QByteArray& jpeg, QSize size, bool cutAfterScanHeader) {
    QByteArray bytes = jpeg;
    const auto at = [&](qsizetype i) { return int(uchar(bytes[i])); };
    // Markers after the start of image, each with its length, up to the first scan.
    for (qsizetype i = 2; i + 4 <= bytes.size() && at(i) == 0xFF;) {
        const int marker = at(i + 1);
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // ends at 20.
        const qsizetype next = i + 2 + (at(i + 2) << 8 | at(i + 3));
        const bool frame = marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 ||
                           marker == 0xCA; // Huffman or arithmetic
        if (frame) {
            // Marker, length and precision take five bytes, so the height starts at i + 5.
            bytes[i + 5] = char(size.height() >> 8);
            bytes[i + 6] = char(size.height() & 0xFF);
            bytes[i + 7] = char(size.width() >> 8);
            bytes[i + 8] = char(size.width() & 0xFF);
        }
        // The frame comes before the first scan, so it is already patched here. Cutting at next
        // keeps the scan header and drops its data.
        if (marker == 0xDA)
            return cutAfterScanHeader ? bytes.left(next) : bytes;
        i = next;
    }
    ADD_FAILURE() << "no scan in the JPEG";
    return bytes;
}

QByteArray withEmptyRestarts(QByteArray jpeg, int count) {
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    // The restart interval must be defined before the scan it applies to. The length 6 is given
    // because the bytes contain zeros, which would end a C string.
    jpeg.insert(scan, QByteArray("\xFF\xDD\x00\x04\x10\x00", 6));
    // Restart markers count from D0 to D7 and start over, so the ninth is D0 again.
    for (int i = 0; i < count; ++i)
        jpeg.append(char(0xFF)).append(char(0xD0 + i % 8));
    return jpeg.append("\xFF\xD9");
}

// Red grows with x and green with y, from 0 to at most 254; blue switches between 40 and 200 in
// squares of 64 pixels.
QImage gradientImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x / 64 + y / 64) % 2 ? 200 : 40);
    }
    return image;
}

// The file needs at least two scans and must end with its end marker. What is repeated runs from
// the end of the previous scan's data to that marker; zero times gives the same file back.
QByteArray repeatingItsLastScan(const QByteArray& jpeg, int times) {
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    const qsizetype before = jpeg.lastIndexOf("\xFF\xDA", last - 1);
    // The previous scan's data ends at its first marker that is not a restart.
    qsizetype tables = before + 2;
    // In coded data FF 00 stands for a plain FF byte, and D0 to D7 are restarts, which the mask F8
    // reduces to D0. Neither ends the scan.
    while (!(uchar(jpeg[tables]) == 0xFF && uchar(jpeg[tables + 1]) != 0 &&
             (uchar(jpeg[tables + 1]) & 0xF8) != 0xD0))
        ++tables;
    const qsizetype end = jpeg.size() - 2; // the end-of-image marker
    return jpeg.left(end) + jpeg.mid(tables, end - tables).repeated(times) + jpeg.right(2);
}

} // namespace fixtures
