#pragma once

#include <QByteArray>
#include <QImage>

// Encodes test pictures with libjpeg, the way a camera or an editor would.
namespace fixtures {

enum class JpegColour { Rgb, Grey, AdobeCmyk };

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
    JpegColour colour = JpegColour::Rgb;
};

QByteArray encodeJpeg(const QImage& image, const JpegOptions& options = {});

// A smooth picture of any size, cheap to encode.
QImage gradientImage(int width, int height);

} // namespace fixtures
