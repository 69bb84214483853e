// One side of jpeg_bench: libjpeg-turbo through its own API, the fastest way it
// offers to the same pixels. Reads the file, then times the decode alone.
//   jpeg_libjpeg_side crop|preview|load FILE
// crop: the top-left 2000 x 2000 through jpeg_crop_scanline, stopping after its
// last row; preview: the whole picture at 1/8; load: crop with the file read.
#include "figures.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr JDIMENSION visible = 2000;

// Decodes into 32-bit rows, as a picture shown on screen needs them; gives the pixels made.
double decode(const std::vector<unsigned char>& bytes, bool preview) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    // Warnings, as of data that ends early, go unprinted, as in the loader.
    errors.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    if (preview) {
        info.scale_num = 1;
        info.scale_denom = 8;
    }
    jpeg_start_decompress(&info);
    JDIMENSION rows = info.output_height;
    if (!preview) {
        JDIMENSION left = 0;
        JDIMENSION width = std::min(visible, info.output_width);
        jpeg_crop_scanline(&info, &left, &width);
        rows = std::min(visible, rows);
    }
    const std::size_t stride = std::size_t(info.output_width) * 4;
    // Left uninitialised, as libjpeg writes every byte.
    const std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * rows]);
    std::vector<JSAMPROW> rowPointers(rows);
    for (JDIMENSION y = 0; y < rows; ++y)
        rowPointers[y] = pixels.get() + stride * y;
    while (info.output_scanline < rows)
        jpeg_read_scanlines(&info, rowPointers.data() + info.output_scanline,
                            rows - info.output_scanline);
    const double made = double(info.output_width) * rows;
    jpeg_destroy_decompress(&info);
    return made;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const bool preview = std::strcmp(argv[1], "preview") == 0;
    const long long start = bench::monotonicNanoseconds();
    std::ifstream file(argv[2], std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes(std::size_t(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    const long long decodeStart = bench::monotonicNanoseconds();
    const double made = decode(bytes, preview);
    const long long end = bench::monotonicNanoseconds();
    bench::printFigure("decode_ms", double(end - decodeStart) / 1e6);
    bench::printFigure("load_ms", double(end - start) / 1e6);
    bench::printFigure("shown_pixels", made);
    return made > 0 ? 0 : 1;
}
