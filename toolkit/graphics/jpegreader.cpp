#include "jpegreader.h"

#include <QString>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace graphics {

namespace {

// What libjpeg may allocate for one picture: progressive files keep all their
// coefficients, and a lying header must not make it take more than this.
constexpr long memoryLimit = 256L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void leaveOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

extern "C" void ignoreMessage(j_common_ptr, int) {}

extern "C" void ignoreOutput(j_common_ptr) {}

// What the decoding steps share. Plain data only: libjpeg's fatal errors jump out
// of the steps, past any destructor, so they own nothing.
struct Job {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    const QByteArray* bytes = nullptr;
    QImage* image = nullptr;
    uchar* rowBuffer = nullptr;
    int rows = 0; // rows of the image decoded so far
};

using Step = void (*)(Job&);

// The one place that catches libjpeg's fatal errors. Gives 0, or the message
// number of the error that stopped the step.
int runGuarded(Job& job, Step step) {
    if (setjmp(job.errors.jump))
        return job.errors.manager.msg_code;
    step(job);
    return 0;
}

void readHeader(Job& job) {
    jpeg_decompress_struct& info = job.info;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = memoryLimit;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(job.bytes->constData()),
                 static_cast<unsigned long>(job.bytes->size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    // Only the columns that can be seen go through the inverse DCT, plus one more
    // iMCU, whose samples the smooth upsampling of the last visible column needs.
    const JDIMENSION wanted = JDIMENSION(visibleLimit + 2 * DCTSIZE * info.max_h_samp_factor);
    if (info.output_width > wanted) {
        JDIMENSION left = 0;
        JDIMENSION width = wanted;
        jpeg_crop_scanline(&info, &left, &width);
    }
}

// Adobe writes CMYK inverted, and libjpeg hands it over as stored.
void cmykToRgb(const uchar* in, QRgb* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

void decodeRows(Job& job) {
    jpeg_decompress_struct& info = job.info;
    QImage& image = *job.image;
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const bool direct = !cmyk && info.output_width == JDIMENSION(image.width());
    // Rows below the visible part are never read.
    while (job.rows < image.height()) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(job.rows));
        JSAMPROW row = direct ? reinterpret_cast<uchar*>(out) : job.rowBuffer;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (cmyk)
            cmykToRgb(job.rowBuffer, out, image.width(), info.saw_Adobe_marker);
        else if (!direct)
            std::copy_n(job.rowBuffer, image.width() * 4, reinterpret_cast<uchar*>(out));
        ++job.rows;
    }
}

// Owns what the guarded steps use, so that it is freed whichever way they end.
class Decoder {
public:
    explicit Decoder(const QByteArray& bytes) {
        job_.info.err = jpeg_std_error(&job_.errors.manager);
        job_.errors.manager.error_exit = leaveOnError;
        job_.errors.manager.emit_message = ignoreMessage;
        job_.errors.manager.output_message = ignoreOutput;
        job_.bytes = &bytes;
    }
    ~Decoder() { jpeg_destroy_decompress(&job_.info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    DecodedPicture decode() {
        if (const int error = runGuarded(job_, readHeader))
            throw PictureError(QStringLiteral("Erreur JPEG #%1").arg(error).toStdString());
        const jpeg_decompress_struct& info = job_.info;
        const QSize size(int(info.image_width), int(info.image_height));
        QImage image(std::min(size.width(), visibleLimit), std::min(size.height(), visibleLimit),
                     QImage::Format_ARGB32);
        if (image.isNull())
            throw PictureError(
                QStringLiteral("Erreur JPEG #%1").arg(JERR_OUT_OF_MEMORY).toStdString());
        rowBuffer_.resize(std::size_t(info.output_width) * 4);
        job_.image = &image;
        job_.rowBuffer = rowBuffer_.data();
        runGuarded(job_, decodeRows);
        // Rows that damaged data leaves undecoded show the background.
        for (int y = job_.rows; y < image.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), QRgb(0));
        return DecodedPicture{size, image};
    }

private:
    Job job_;
    std::vector<uchar> rowBuffer_;
};

} // namespace

DecodedPicture readJpeg(const QByteArray& bytes) {
    return Decoder(bytes).decode();
}

} // namespace graphics
