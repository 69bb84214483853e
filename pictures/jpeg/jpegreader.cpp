#include "jpegreader.h"

#include "pictures/decoding/memoryceiling.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace pictures {

namespace {

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Set once libjpeg has asked for data past the end of the file, from then on
    // decoding what its filling gives.
    bool dataEnded;
};

extern "C" void leaveOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are ignored, but for those that tell that the data has ended: the
// file itself, or its data at the end-of-image marker.
extern "C" void noteWarning(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF ||
                      (code == JWRN_HIT_MARKER &&
                       reinterpret_cast<j_decompress_ptr>(info)->unread_marker == JPEG_EOI)))
        reinterpret_cast<ErrorManager*>(info->err)->dataEnded = true;
}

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
    JSAMPROW* rowPointers = nullptr; // where each output row goes, when straight into the image
    uchar* row = nullptr; // otherwise each output row goes here first, to be converted or thinned
    int step = 1;         // of the output, every step-th pixel of every step-th row is kept
    QImage* image = nullptr;
    int rows = 0; // rows of the image made so far
    jpeg_progress_mgr progress{};
    bool absorbing = false;          // while libjpeg reads the scans of a file of several
    std::uint64_t pictureBlocks = 0; // blocks of all components
    std::uint64_t blocksWalked = 0;  // by the scans read so far
    bool abandoned = false;          // set as the decoding stops for a preview no longer wanted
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

std::uint64_t bytesRead(const Job& job) {
    const auto* start = reinterpret_cast<const JOCTET*>(job.bytes->constData());
    return std::uint64_t(job.info.src->next_input_byte - start);
}

// Called by libjpeg before each step of its reading, an iMCU row of a scan
// mostly, and before each call for output rows.
extern "C" void watchProgress(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto& job = *static_cast<Job*>(info->client_data);
    if (job.how->abandon.stop_requested()) {
        job.abandoned = true;
        std::longjmp(job.errors.jump, 1);
    }
    if (!job.absorbing)
        return;
    for (int i = 0; i < info->comps_in_scan; ++i)
        job.blocksWalked += std::uint64_t(info->cur_comp_info[i]->width_in_blocks) *
                            unsigned(info->cur_comp_info[i]->v_samp_factor);
    const std::uint64_t walks =
        info->arith_code ? jpegArithmeticPictureWalks : jpegHuffmanPictureWalks;
    if (job.blocksWalked > jpegScanBlocksPerFileByte * bytesRead(job) + walks * job.pictureBlocks)
        ERREXIT(info, JERR_INPUT_EOF);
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
    info.client_data = &job;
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
}

// What a file of several scans (progressive, or one scan a component) keeps for
// the whole picture while it is read: 64 coefficients of 2 bytes for every block.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& info) {
    const auto roundUp = [](std::uint64_t n, int multiple) {
        return (n + unsigned(multiple) - 1) / unsigned(multiple) * unsigned(multiple);
    };
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

static_assert(jpegCoefficientBytesPerFileByte == sizeof(JBLOCK) * 8, "one bit a block");
static_assert(jpegArithmeticScanBlocks == jpegArithmeticCoefficientBytes / sizeof(JBLOCK));
static_assert(jpegArithmeticCoefficientBytes ==
              std::uint64_t(visibleLimit) * visibleLimit * sizeof(JCOEF) * 4);

bool coefficientsBeyondTheData(const jpeg_decompress_struct& info, std::uint64_t fileBytes) {
    std::uint64_t allowed = jpegCoefficientBytesPerFileByte * fileBytes;
    if (info.arith_code)
        allowed = std::max(allowed, jpegArithmeticCoefficientBytes);
    return coefficientBytes(info) > allowed;
}

void startDecompress(Job& job) {
    jpeg_decompress_struct& info = job.info;
    job.pictureBlocks = coefficientBytes(info) / sizeof(JBLOCK);
    job.progress.progress_monitor = watchProgress;
    info.progress = &job.progress;
    job.absorbing = true;
    jpeg_start_decompress(&info);
    job.absorbing = false;
    if (!job.how->wholeWithin.isEmpty())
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
void cmykToRgb(const uchar* in, QRgb* out, int width, int step) {
    for (int x = 0; x < width; ++x, in += 4 * step) {
        const int k = in[3];
        out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
    }
}

// Puts the output row just decoded into the image, converted and thinned out.
void keepRow(Job& job) {
    auto* out = reinterpret_cast<QRgb*>(job.image->scanLine(job.rows));
    const int width = job.image->width();
    if (job.info.out_color_space == JCS_CMYK) {
        cmykToRgb(job.row, out, width, job.step);
        return;
    }
    for (int x = 0; x < width; ++x)
        std::memcpy(out + x, job.row + std::size_t(4) * std::size_t(x) * std::size_t(job.step), 4);
}

// Whether a single scan has walked more blocks than its data can hold (see
// jpegSingleScanBlocksPerByte), as between restart markers with nothing in
// between.
bool pastItsData(const Job& job) {
    const jpeg_decompress_struct& info = job.info;
    const auto imcuRows = unsigned(info.max_v_samp_factor * info.min_DCT_scaled_size);
    const std::uint64_t blocksPerRow =
        std::uint64_t(info.MCUs_per_row) * unsigned(info.blocks_in_MCU);
    const std::uint64_t walked = std::uint64_t(info.output_scanline / imcuRows) * blocksPerRow;
    if (info.arith_code)
        return walked > jpegSingleScanBlocksPerByte * std::uint64_t(job.bytes->size()) +
                            jpegArithmeticScanBlocks;
    return walked > jpegSingleScanBlocksPerByte * bytesRead(job) + 2 * blocksPerRow;
}

// Rows below what is wanted are never read. Once a file of one scan has run out
// of data, or walked past what it holds, every block is libjpeg's filling, which
// makes the same rows a few iMCU rows further: decoding stops there, and the rest
// repeats its last row.
void decodeRows(Job& job) {
    jpeg_decompress_struct& info = job.info;
    const int height = job.image->height();
    const bool oneScan = !jpeg_has_multiple_scans(&info);
    JDIMENSION last = info.output_height;
    while (job.rows < height && info.output_scanline < last) {
        if (job.row) {
            if (jpeg_read_scanlines(&info, &job.row, 1) != 1)
                break;
            if ((info.output_scanline - 1) % unsigned(job.step) == 0) {
                keepRow(job);
                ++job.rows;
            }
        } else {
            const JDIMENSION got = jpeg_read_scanlines(&info, job.rowPointers + job.rows,
                                                       JDIMENSION(height - job.rows));
            if (got == 0)
                break;
            job.rows += int(got);
        }
        if (job.how->decodedRows)
            job.how->decodedRows->store(int(info.output_scanline));
        if (oneScan && last == info.output_height && (job.errors.dataEnded || pastItsData(job))) {
            const auto imcuRows = JDIMENSION(info.max_v_samp_factor * info.min_DCT_scaled_size);
            last = std::min(info.output_height, info.output_scanline + 4 * imcuRows);
        }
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

// Of a preview's output, every step-th pixel of every step-th row is kept, so
// that it is less than four times the size wanted, and still at least twice.
int previewStep(QSize output, QSize bound) {
    return std::max(1, int(1.0 / (2.0 * fitScale(output, bound))));
}

// Owns what the guarded steps use, so that it is freed whichever way they end.
class Decoder {
public:
    Decoder(const QByteArray& bytes, const JpegDecoding& how) {
        job_.info.err = jpeg_std_error(&job_.errors.manager);
        job_.errors.manager.error_exit = leaveOnError;
        job_.errors.manager.emit_message = noteWarning;
        job_.errors.manager.output_message = ignoreOutput;
        job_.bytes = &bytes;
        job_.how = &how;
    }
    ~Decoder() { jpeg_destroy_decompress(&job_.info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    DecodedPicture decode() {
        start();
        const jpeg_decompress_struct& info = job_.info;
        const QSize output(int(info.output_width), int(info.output_height));
        const QSize& bound = job_.how->wholeWithin;
        const bool whole = !bound.isEmpty();
        job_.step = whole ? previewStep(output, bound) : 1;
        const QSize shown = whole ? QSize((output.width() + job_.step - 1) / job_.step,
                                          (output.height() + job_.step - 1) / job_.step)
                                  : output.boundedTo(QSize(visibleLimit, visibleLimit));
        const bool direct = info.out_color_space != JCS_CMYK && job_.step == 1;
        QImage image = allocateImage(
            shown, qsizetype(direct ? info.output_width : unsigned(shown.width())) * 4);
        if (image.isNull())
            fail(JERR_OUT_OF_MEMORY);
        if (direct) {
            rowPointers_.resize(std::size_t(shown.height()));
            for (int y = 0; y < shown.height(); ++y)
                rowPointers_[std::size_t(y)] = image.scanLine(y);
            job_.rowPointers = rowPointers_.data();
        } else {
            row_.resize(std::size_t(info.output_width) * 4);
            job_.row = row_.data();
        }
        job_.image = &image;
        const bool damaged = runGuarded(job_, decodeRows) != 0;
        stopIfAbandoned();
        fillRest(image, damaged);
        return DecodedPicture{QSize(int(info.image_width), int(info.image_height)), image};
    }

private:
    void start() {
        if (const int error = runGuarded(job_, readHeader))
            fail(error);
        jpeg_decompress_struct& info = job_.info;
        if (job_.how->pixelLimit > 0 &&
            std::int64_t(info.image_width) * info.image_height > job_.how->pixelLimit)
            fail(JERR_IMAGE_TOO_BIG);
        // A picture whose coefficients its file cannot fill is refused before
        // they are allocated: its data ends before the picture does.
        if (jpeg_has_multiple_scans(&info) &&
            coefficientsBeyondTheData(info, std::uint64_t(job_.bytes->size())))
            fail(JERR_INPUT_EOF);
        const int error = runGuarded(job_, startDecompress);
        stopIfAbandoned();
        if (error)
            // Beyond the ceiling libjpeg asks for a backing store, which it has
            // not; for the user that is insufficient memory.
            fail(error == JERR_NO_BACKING_STORE ? JERR_OUT_OF_MEMORY : error);
    }

    void stopIfAbandoned() const {
        if (job_.abandoned)
            throw PreviewAbandoned();
    }

    // Rows that damaged data leaves undecoded show the background; rows past the
    // end of the data repeat libjpeg's filling.
    void fillRest(QImage& image, bool damaged) const {
        const int made = job_.rows;
        for (int y = made; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (damaged || made == 0)
                std::fill_n(row, image.width(), QRgb(0));
            else
                std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(made - 1)),
                            image.width(), row);
        }
    }

    Job job_;
    std::vector<JSAMPROW> rowPointers_;
    std::vector<uchar> row_;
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

DecodedPicture previewJpeg(const QByteArray& bytes, QSize bound, std::stop_token abandon) {
    JpegDecoding how;
    how.wholeWithin = bound;
    how.abandon = std::move(abandon);
    return decodeJpeg(bytes, how);
}

} // namespace pictures
