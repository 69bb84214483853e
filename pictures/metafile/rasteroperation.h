#pragma once

#include <QPainter>
#include <QtGlobal>

#include <optional>

namespace pictures::metafile {

// A ternary raster operation of the blits. Its index, the third byte of the
// code, is the result for the pattern 0xF0, the source 0xCC and the
// destination 0xAA: each of its bits says what one combination of the three
// gives. The lower word, an encoding of the same operation, is not needed.
class RasterOperation {
public:
    explicit RasterOperation(quint32 code) : index_(quint8(code >> 16)) {}
    // A drawing mode (SetROP2, R2_BLACK to R2_WHITE) as the operation of the
    // pen or brush, which stands for the pattern, with the picture; a mode
    // outside them draws as R2_COPYPEN does.
    static RasterOperation ofDrawingMode(int mode);

    bool usesPattern() const { return ((index_ >> 4) ^ index_) & 0x0F; }
    bool usesSource() const { return ((index_ >> 2) ^ index_) & 0x33; }
    bool usesDestination() const { return ((index_ >> 1) ^ index_) & 0x55; }
    // The destination stays as it was.
    bool leavesDestination() const { return index_ == 0xAA; }

    // The operation applied bit by bit.
    quint32 apply(quint32 pattern, quint32 source, quint32 destination) const;

    // The composition mode that draws the operation, for one that combines the
    // destination with at most one of the pattern and the source, which is then
    // what is drawn; none for one that uses both.
    std::optional<QPainter::CompositionMode> composition() const;

private:
    quint8 index_;
};

} // namespace pictures::metafile
