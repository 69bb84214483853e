#include "rasteroperation.h"

#include <array>

namespace graphics::metafile {

quint32 RasterOperation::apply(quint32 pattern, quint32 source, quint32 destination) const {
    quint32 result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (index_ >> bit & 1) {
            result |= (bit & 4 ? pattern : ~pattern) & (bit & 2 ? source : ~source) &
                      (bit & 1 ? destination : ~destination);
        }
    }
    return result;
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

} // namespace graphics::metafile
