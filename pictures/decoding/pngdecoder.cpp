#include "pngdecoder.h"

#include "embeddedpicture.h"
#include "sampling.h"

#include <QtEndian>

#include <array>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace pictures {

namespace {

// Libpng allocates each chunk at the length it claims, before reading it.
bool chunksFitTheirData(const QByteArray& png) {
    constexpr qsizetype signatureSize = 8;
    constexpr qsizetype chunkFrame = 12; // length, type and checksum
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return false;
    qsizetype at = signatureSize;
    while (png.size() - at >= chunkFrame) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > quint64(png.size() - at - chunkFrame))
            return false;
        if (QByteArrayView(png).sliced(at + 4, 4) == "IEND")
            return true;
        at += chunkFrame + qsizetype(length);
    }
    return false;
}

// The rows of one pass of the picture: all of them, or one of the seven
// passes of an interlaced one, each a smaller picture of every n-th pixel.
struct Pass {
    int firstRow = 0;
    int rowStep = 1;
    int firstColumn = 0;
    int columnStep = 1;
    png_uint_32 rows = 0;
    png_uint_32 columns = 0;
};

// What the decoding steps share. Plain data only: libpng's errors jump out of
// the steps, past any destructor, so they own nothing.
struct Job {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const QByteArray* bytes = nullptr;
    qsizetype read = 0;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    std::array<Pass, 7> passes{};
    int passCount = 0;
    Sampling sampling;
    QImage* image = nullptr;
    png_bytep row = nullptr; // a row of the picture, or of a pass, 4 bytes a pixel
    const std::stop_token* abandon = nullptr;
    bool abandoned = false;
};

extern "C" void readPngBytes(png_structp png, png_bytep out, size_t length) {
    auto& job = *static_cast<Job*>(png_get_io_ptr(png));
    if (length > size_t(job.bytes->size() - job.read))
        png_error(png, "end of data");
    std::memcpy(out, job.bytes->constData() + job.read, length);
    job.read += qsizetype(length);
}

extern "C" void leavePngOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

extern "C" void ignorePngWarning(png_structp, png_const_charp) {}

using Step = void (*)(Job&);

// The one place that catches libpng's errors: whether the step ran to its end.
bool runGuarded(Job& job, Step step) {
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    step(job);
    return true;
}

// The header, and every pixel made 8-bit RGBA, as Qt's reader gives them: no
// gamma or colour profile applied.
void readHeader(Job& job) {
    png_set_read_fn(job.png, &job, readPngBytes);
    png_read_info(job.png, job.info);
    job.width = png_get_image_width(job.png, job.info);
    job.height = png_get_image_height(job.png, job.info);
    job.interlaced = png_get_interlace_type(job.png, job.info) != PNG_INTERLACE_NONE;
    png_set_expand(job.png);
    png_set_scale_16(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(job.png, job.info);
}

void findPasses(Job& job) {
    if (!job.interlaced) {
        job.passes[0] = Pass{0, 1, 0, 1, job.height, job.width};
        job.passCount = 1;
        return;
    }
    for (int pass = 0; pass < 7; ++pass) {
        const Pass p{PNG_PASS_START_ROW(pass),        PNG_PASS_ROW_OFFSET(pass),
                     PNG_PASS_START_COL(pass),        PNG_PASS_COL_OFFSET(pass),
                     PNG_PASS_ROWS(job.height, pass), PNG_PASS_COLS(job.width, pass)};
        // Libpng leaves out the passes that hold no pixel.
        if (p.rows > 0 && p.columns > 0)
            job.passes[job.passCount++] = p;
    }
}

// Puts the pixels of a row of a pass that the sampling keeps into its image row.
void keepSampled(const Job& job, const Pass& pass, QRgb* out) {
    const int step = job.sampling.step;
    for (int x = 0; x < job.image->width(); ++x) {
        const qint64 column = qint64(x) * step - pass.firstColumn;
        if (column < 0 || column % pass.columnStep != 0)
            continue;
        const qint64 inPass = column / pass.columnStep;
        if (inPass >= pass.columns)
            break;
        const png_bytep p = job.row + 4 * inPass;
        out[x] = qRgba(p[0], p[1], p[2], p[3]);
    }
}

void readRows(Job& job) {
    const int step = job.sampling.step;
    for (int i = 0; i < job.passCount; ++i) {
        const Pass& pass = job.passes[i];
        for (png_uint_32 r = 0; r < pass.rows; ++r) {
            if (job.abandon->stop_requested()) {
                job.abandoned = true;
                return;
            }
            const qint64 y = pass.firstRow + qint64(r) * pass.rowStep;
            // The rows of a picture that is not interlaced come in order: none
            // is needed past the last one kept.
            if (!job.interlaced && y / step >= job.image->height())
                return;
            png_read_row(job.png, job.row, nullptr);
            if (y % step == 0 && y / step < job.image->height())
                keepSampled(job, pass, reinterpret_cast<QRgb*>(job.image->scanLine(int(y / step))));
        }
    }
}

// Owns what libpng allocated.
class PngDecoder {
public:
    explicit PngDecoder(const QByteArray& bytes, const std::stop_token& abandon) {
        job_.bytes = &bytes;
        job_.abandon = &abandon;
        job_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, leavePngOnError,
                                          ignorePngWarning);
        if (job_.png)
            job_.info = png_create_info_struct(job_.png);
    }
    ~PngDecoder() { png_destroy_read_struct(&job_.png, &job_.info, nullptr); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    std::optional<DecodedPicture> decode(QSize wholeWithin) {
        if (!job_.info || !runGuarded(job_, readHeader))
            return std::nullopt;
        const QSize size(int(job_.width), int(job_.height));
        // The row that libpng fills holds 4 bytes a pixel.
        if (qint64(job_.width) * job_.height > embeddedPixelLimit ||
            png_get_rowbytes(job_.png, job_.info) != size_t(job_.width) * 4)
            return std::nullopt;
        findPasses(job_);
        job_.sampling = samplingFor(size, wholeWithin);
        QImage image(int(job_.sampling.count(size.width())),
                     int(job_.sampling.count(size.height())), QImage::Format_ARGB32);
        if (image.isNull())
            return std::nullopt;
        image.fill(Qt::transparent);
        std::vector<png_byte> row(size_t(job_.width) * 4);
        job_.image = &image;
        job_.row = row.data();
        const bool read = runGuarded(job_, readRows);
        if (job_.abandoned)
            throw PreviewAbandoned();
        if (!read)
            return std::nullopt;
        return DecodedPicture{size, image};
    }

private:
    Job job_;
};

} // namespace

std::optional<DecodedPicture> decodePng(const QByteArray& bytes, QSize wholeWithin,
                                        const std::stop_token& abandon) {
    if (!chunksFitTheirData(bytes))
        return std::nullopt;
    return PngDecoder(bytes, abandon).decode(wholeWithin);
}

} // namespace pictures
