#include "jpegreader.h"

#include "memoryceiling.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace graphics {

namespace {

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void leaveOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

extern "C" void ignoreMessage(j_common_ptr, int) {}

extern "C" void ignoreOutput(j_common_ptr) {}

[[noreturn]] void fail(int code) {
    throw PictureError(QStringLiteral("Erreur JPEG #%1").arg(code).toStdString());
}

// What the decoding steps share. Plain data only: libjpeg's fatal errors jump out
// of the steps, past any destructor, so they own nothing.
struct Job {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    const QByteArray* bytes = nullptr;
    const JpegDecoding* how = nullptr;
    JSAMPROW* rowPointers = nullptr; // where each output row goes
    uchar* cmykRow = nullptr;        // CMYK rows go here first, to be converted
    QImage* image = nullptr;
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

// The smallest n of n/8 at which the picture still covers `bound`, kept in proportion.
unsigned int scaleEighths(const jpeg_decompress_struct& info, QSize bound) {
    const double fit = std::min(double(bound.width()) / info.image_width,
                                double(bound.height()) / info.image_height);
    return unsigned(std::clamp(std::ceil(fit * 8), 1.0, 8.0));
}

void readHeader(Job& job) {
    jpeg_decompress_struct& info = job.info;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(std::min<std::uint64_t>(job.how->memoryCeiling, LONG_MAX));
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(job.bytes->constData()),
                 static_cast<unsigned long>(job.bytes->size()));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    const QSize& whole = job.how->wholeWithin;
    if (!whole.isEmpty()) {
        info.scale_num = scaleEighths(info, whole);
        info.scale_denom = 8;
    }
    jpeg_start_decompress(&info);
    if (!whole.isEmpty())
        return;
    // Only the columns that can be seen go through the inverse DCT, plus one more
    // iMCU, whose samples the smooth upsampling of the last visible column needs.
    const JDIMENSION wanted = JDIMENSION(visibleLimit + DCTSIZE * info.max_h_samp_factor);
    if (info.output_width > wanted) {
        JDIMENSION left = 0;
        JDIMENSION width = wanted;
        jpeg_crop_scanline(&info, &left, &width);
    }
}

// Stored CMYK is inverted, as Adobe writes it and as every CMYK or YCCK file in
// use is, whether or not it carries Adobe's marker: 255 is no ink.
void cmykToRgb(const uchar* in, QRgb* out, int width) {
    for (int x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
    }
}

// Rows below what is wanted are never read.
void decodeRows(Job& job) {
    jpeg_decompress_struct& info = job.info;
    const int height = job.image->height();
    while (job.rows < height) {
        if (job.cmykRow) {
            if (jpeg_read_scanlines(&info, &job.cmykRow, 1) != 1)
                break;
            cmykToRgb(job.cmykRow, reinterpret_cast<QRgb*>(job.image->scanLine(job.rows)),
                      job.image->width());
            ++job.rows;
            continue;
        }
        const JDIMENSION got =
            jpeg_read_scanlines(&info, job.rowPointers + job.rows, JDIMENSION(height - job.rows));
        if (got == 0)
            break;
        job.rows += int(got);
    }
}

// Pixels of `size` whose rows are `stride` bytes apart, so that libjpeg can
// write a cropped row, which may be a little wider than what is shown, in place.
QImage allocateImage(QSize size, qsizetype stride) {
    const auto bytes = std::size_t(stride) * std::size_t(size.height());
    auto* data = static_cast<uchar*>(std::malloc(std::max<std::size_t>(bytes, 1)));
    if (!data)
        return {};
    QImage image(data, size.width(), size.height(), stride, QImage::Format_ARGB32, std::free, data);
    if (image.isNull())
        std::free(data);
    return image;
}

// Owns what the guarded steps use, so that it is freed whichever way they end.
class Decoder {
public:
    Decoder(const QByteArray& bytes, const JpegDecoding& how) {
        job_.info.err = jpeg_std_error(&job_.errors.manager);
        job_.errors.manager.error_exit = leaveOnError;
        job_.errors.manager.emit_message = ignoreMessage;
        job_.errors.manager.output_message = ignoreOutput;
        job_.bytes = &bytes;
        job_.how = &how;
    }
    ~Decoder() { jpeg_destroy_decompress(&job_.info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    DecodedPicture decode() {
        if (const int error = runGuarded(job_, readHeader))
            // Beyond the ceiling libjpeg asks for a backing store, which it has
            // not; for the user that is insufficient memory.
            fail(error == JERR_NO_BACKING_STORE ? JERR_OUT_OF_MEMORY : error);
        const jpeg_decompress_struct& info = job_.info;
        const bool whole = !job_.how->wholeWithin.isEmpty();
        const QSize shown(
            whole ? int(info.output_width) : std::min(int(info.output_width), visibleLimit),
            whole ? int(info.output_height) : std::min(int(info.output_height), visibleLimit));
        const bool cmyk = info.out_color_space == JCS_CMYK;
        QImage image =
            allocateImage(shown, qsizetype(cmyk ? shown.width() : info.output_width) * 4);
        if (image.isNull())
            fail(JERR_OUT_OF_MEMORY);
        if (cmyk) {
            cmykRow_.resize(std::size_t(info.output_width) * 4);
            job_.cmykRow = cmykRow_.data();
        } else {
            rowPointers_.resize(std::size_t(shown.height()));
            for (int y = 0; y < shown.height(); ++y)
                rowPointers_[std::size_t(y)] = image.scanLine(y);
            job_.rowPointers = rowPointers_.data();
        }
        job_.image = &image;
        runGuarded(job_, decodeRows);
        // Rows that damaged data leaves undecoded show the background.
        for (int y = job_.rows; y < image.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), QRgb(0));
        return DecodedPicture{QSize(int(info.image_width), int(info.image_height)), image};
    }

private:
    Job job_;
    std::vector<JSAMPROW> rowPointers_;
    std::vector<uchar> cmykRow_;
};

} // namespace

std::uint64_t jpegMemoryCeiling() {
    return memoryCeiling(machineMemory());
}

DecodedPicture decodeJpeg(const QByteArray& bytes, const JpegDecoding& how) {
    return Decoder(bytes, how).decode();
}

DecodedPicture readJpeg(const QByteArray& bytes) {
    return decodeJpeg(bytes, {});
}

DecodedPicture previewJpeg(const QByteArray& bytes, QSize bound) {
    JpegDecoding how;
    how.wholeWithin = bound;
    return decodeJpeg(bytes, how);
}

} // namespace graphics
