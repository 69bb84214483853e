#include "rasteroperation.h"

#include <array>

namespace pictures::metafile {

RasterOperation RasterOperation::ofDrawingMode(int mode) {
    constexpr int copyPen = 13;
    // Bit 2p + d of a mode's number less one is its result for the pen p
    // and the destination d.
    const int table = (mode >= 1 && mode <= 16 ? mode : copyPen) - 1;
    quint32 index = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int pattern = bit >> 2 & 1;
        const int destination = bit & 1;
        index |= quint32(table >> (2 * pattern + destination) & 1) << bit;
    }
    return RasterOperation(index << 16);
}

// By the pattern, then the source, each choice leaving a function of the
// destination alone: one of 0, ~d, d and ~0, by the two bits of the index for
// d = 0 and d = 1.
quint32 RasterOperation::apply(quint32 pattern, quint32 source, quint32 destination) const {
    const auto ofDestination = [destination](int bits) -> quint32 {
        switch (bits & 3) {
        case 0:
            return 0;
        case 1:
            return ~destination;
        case 2:
            return destination;
        default:
            return ~0u;
        }
    };
    const quint32 withoutPattern =
        (source & ofDestination(index_ >> 2)) | (~source & ofDestination(index_));
    const quint32 withPattern =
        (source & ofDestination(index_ >> 6)) | (~source & ofDestination(index_ >> 4));
    return (pattern & withPattern) | (~pattern & withoutPattern);
}

std::optional<QPainter::CompositionMode> RasterOperation::composition() const {
    if (usesPattern() && usesSource()) {
        return std::nullopt;
    }
    // The operation as a function of what is drawn (x) and the destination (d):
    // bit 2x + d of `table` is its result.
    const int xShift = usesPattern() ? 2 : 1;
    int table = 0;
    for (int x = 0; x < 2; ++x) {
        for (int d = 0; d < 2; ++d) {
            table |= (index_ >> (x << xShift | d) & 1) << (2 * x + d);
        }
    }
    using C = QPainter::CompositionMode;
    static constexpr std::array<C, 16> modes{
        C::RasterOp_ClearDestination,           // 0
        C::RasterOp_NotSourceAndNotDestination, // ~(x | d)
        C::RasterOp_NotSourceAndDestination,    // ~x & d
        C::RasterOp_NotSource,                  // ~x
        C::RasterOp_SourceAndNotDestination,    // x & ~d
        C::RasterOp_NotDestination,             // ~d
        C::RasterOp_SourceXorDestination,       // x ^ d
        C::RasterOp_NotSourceOrNotDestination,  // ~(x & d)
        C::RasterOp_SourceAndDestination,       // x & d
        C::RasterOp_NotSourceXorDestination,    // ~(x ^ d)
        C::CompositionMode_DestinationOver,     // d: never drawn, see leavesDestination
        C::RasterOp_NotSourceOrDestination,     // ~x | d
        C::CompositionMode_SourceOver,          // x
        C::RasterOp_SourceOrNotDestination,     // x | ~d
        C::RasterOp_SourceOrDestination,        // x | d
        C::RasterOp_SetDestination,             // 1
    };
    return modes[std::size_t(table)];
}

} // namespace pictures::metafile
