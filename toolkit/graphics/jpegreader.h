#pragma once

#include "picture.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

namespace graphics {

// The most libjpeg may allocate for one picture on this machine.
std::uint64_t jpegMemoryCeiling();

struct JpegDecoding {
    // A progressive file keeps all its coefficients, whose memory grows with
    // the picture; one that needs more than this is refused.
    std::uint64_t memoryCeiling = jpegMemoryCeiling();
    // Empty: the visible top-left part at full size. Otherwise the whole
    // picture, at the smallest of libjpeg's scales (n/8) that still shows it
    // at this size or larger, of which every n-th pixel of every n-th row is
    // kept when that is still twice the size or more.
    QSize wholeWithin;
    // Where the number of output rows libjpeg decoded is written, if not null.
    int* decodedRows = nullptr;
};

// Decodes a JPEG file through libjpeg in 24-bit colour. Throws
// PictureError("Erreur JPEG #n"), n the library's message number, when the
// header cannot be read; with the number of insufficient memory when the
// picture needs more than the ceiling; with that of a premature end of input
// when the file has several scans and is too short to fill the coefficients of
// the picture it claims (1024 bytes of them per byte of file). A file of one
// scan whose data ends early is decoded a few rows past its end, which the
// rest of the picture repeats.
DecodedPicture decodeJpeg(const QByteArray& bytes, const JpegDecoding& how);

// The visible top-left part at full size, decoding no more than that part.
DecodedPicture readJpeg(const QByteArray& bytes);

// The whole picture, reduced while decoding so that it stays quick and small.
DecodedPicture previewJpeg(const QByteArray& bytes, QSize bound);

} // namespace graphics
