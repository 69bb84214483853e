#pragma once

#include "gdiobjects.h"

#include <vector>

namespace pictures::metafile {

// The table of objects a metafile creates and selects by index. Its size is
// fixed at the start from the header, within a bound, so that a lying header
// cannot make it large.
class ObjectTable {
public:
    static constexpr int maximumSize = 65536;

    explicit ObjectTable(int size);

    // Enhanced metafiles name the index; Windows metafiles take the lowest
    // free one. Both return false when there is no room.
    bool put(quint32 index, GdiObject object);
    bool putInFirstFree(GdiObject object);
    const GdiObject* get(quint32 index) const;
    void remove(quint32 index);

private:
    std::vector<GdiObject> objects_;
    size_t firstFree_ = 0; // no free slot below it
};

} // namespace pictures::metafile
