#pragma once

#include <QByteArray>
#include <QImage>

// Encodes test pictures with libjpeg, the way a camera or an editor would.
namespace fixtures {

// CMYK is stored inverted, as Adobe writes it (255 is no ink), with Adobe's
// marker or, as some other writers do, without it; YCCK always has the marker.
enum class JpegColour { Rgb, Grey, AdobeCmyk, CmykWithoutMarker, AdobeYcck };

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    JpegColour colour = JpegColour::Rgb;
    bool arithmetic = false; // arithmetic coding instead of Huffman's
};

QByteArray encodeJpeg(const QImage& image, const JpegOptions& options = {});

// A JPEG whose frame claims `size`, made from a real one: whole, or cut right
// after its first scan header, so that it holds hardly any data.
QByteArray claimingSize(const QByteArray& jpeg, QSize size, bool cutAfterScanHeader);

// A progressive JPEG with its last scan, and the tables before it, written
// `times` more times: each walks the whole picture again, on next to no data.
QByteArray repeatingItsLastScan(const QByteArray& jpeg, int times);

// A JPEG cut after its scan header given restart intervals of 4096 MCUs, then
// `count` restart markers with no data between them and its end marker.
QByteArray withEmptyRestarts(QByteArray jpeg, int count);

// A smooth picture of any size, cheap to encode.
QImage gradientImage(int width, int height);

} // namespace fixtures
