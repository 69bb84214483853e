// Writes a genuine progressive JPEG that is slow to decode although of modest
// size: every AC coefficient of every component has two scans of its own, so
// that the decoder walks the whole picture some 380 times.
// Usage: slowjpeg SIDE OUT.jpg
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const int side = std::atoi(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (side < 16 || !out)
        return 2;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    std::vector<jpeg_scan_info> scans;
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1}); // DC, all components, less one bit
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 1});
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0}); // the DC's last bit
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {c, 0, 0, 0}, k, k, 1, 0});
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    jpeg_start_compress(&info, TRUE);
    // Grain everywhere, so that every scan has data in every block.
    std::mt19937 grain(7);
    std::vector<JSAMPLE> row(std::size_t(side) * 3);
    while (info.next_scanline < info.image_height) {
        for (auto& sample : row)
            sample = JSAMPLE(96 + grain() % 64);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0 ? 0 : 1;
}
