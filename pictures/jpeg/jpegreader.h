#pragma once

#include "pictures/picture.h"

#include <QByteArray>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <stop_token>

namespace pictures {

// The most libjpeg may allocate for one picture on this machine.
std::uint64_t jpegMemoryCeiling();

// What a file of several scans may cost, by its data. Its coefficients take 128
// bytes a block, on which Huffman coding spends at least one bit: no file fills
// more than 1024 bytes of them per byte of its own. Arithmetic coding may spend
// far less, a plain 2000 x 2000 picture taking a few hundred bytes: such a file
// may always fill the coefficients of a picture that the area shows whole, of
// four components at full resolution.
inline constexpr std::uint64_t jpegCoefficientBytesPerFileByte = 1024;
inline constexpr std::uint64_t jpegArithmeticCoefficientBytes =
    std::uint64_t(visibleLimit) * visibleLimit * 2 * 4;
// Each of its scans walks every block of its components, whatever data it
// holds; files in use have ten scans or so, walking each block a few times.
// Scans of next to no data, repeated, would walk the picture thousands of
// times: past 32 blocks a byte read and two walks of the whole picture, the
// scans walk what their data cannot hold. A plain arithmetic-coded picture
// spends next to nothing on a block, and walks it in every scan of the usual
// progression (six walks for grey, fewer for colour): it is allowed eight.
inline constexpr std::uint64_t jpegScanBlocksPerFileByte = 32;
inline constexpr std::uint64_t jpegHuffmanPictureWalks = 2;
inline constexpr std::uint64_t jpegArithmeticPictureWalks = 8;
// A file of one scan keeps no coefficients. Huffman coding spends at least two
// bits on each of its blocks: past eight blocks a byte read, and two rows of
// MCUs, its scan decodes what its data cannot hold. Arithmetic coding may spend
// nothing on a block: a plain picture of any size is a few hundred bytes, and so
// are restart intervals of nothing. Its scan may walk eight blocks a byte of the
// file beyond the blocks of a picture that the area shows whole, of four
// components. Past either bound, its rows are taken for the filling past the end
// of its data.
inline constexpr std::uint64_t jpegSingleScanBlocksPerByte = 8;
inline constexpr std::uint64_t jpegArithmeticScanBlocks = jpegArithmeticCoefficientBytes / 128;

struct JpegDecoding {
    // A progressive file keeps all its coefficients, whose memory grows with
    // the picture; one that needs more than this is refused.
    std::uint64_t memoryCeiling = jpegMemoryCeiling();
    // Empty: the visible top-left part at full size. Otherwise the whole
    // picture, at the smallest of libjpeg's scales (n/8) that still shows it
    // at this size or larger, of which every n-th pixel of every n-th row is
    // kept when that is still twice the size or more.
    QSize wholeWithin;
    // A picture of more pixels than this is refused before anything is
    // allocated for it, with the message number of an image too big; 0: no limit.
    std::int64_t pixelLimit = 0;
    // Where the number of output rows libjpeg has decoded is kept, row by row, if not null.
    std::atomic<int>* decodedRows = nullptr;
    // Once a stop is requested, decoding stops within an iMCU row and throws PreviewAbandoned.
    std::stop_token abandon;
};

// Decodes a JPEG file through libjpeg in 24-bit colour. Throws
// PictureError("Erreur JPEG #n"), n the library's message number, when the
// header cannot be read; with the number of insufficient memory when the
// picture needs more than the ceiling; with that of a premature end of input
// when the file has several scans and its data cannot fill the coefficients of
// the picture it claims, or its scans walk the picture more often than that
// data can hold (see the bounds above). A file of one scan whose data ends
// early, or that walks more blocks than its data can hold, is decoded a few
// rows past that, which the rest of the picture repeats.
DecodedPicture decodeJpeg(const QByteArray& bytes, const JpegDecoding& how);

// The visible top-left part at full size, decoding no more than that part.
DecodedPicture readJpeg(const QByteArray& bytes);

// The whole picture, reduced while decoding so that it stays quick and small.
DecodedPicture previewJpeg(const QByteArray& bytes, QSize bound, std::stop_token abandon = {});

} // namespace pictures
