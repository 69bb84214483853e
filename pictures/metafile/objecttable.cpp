/*
 * Holds the objects in a vector of fixed length whose empty slots are std::monostate, with
 * firstFree_ as a lower bound that spares searches the occupied start.
 */
#include "objecttable.h"

#include <algorithm>

namespace pictures::metafile {

ObjectTable::ObjectTable(int size)
    : objects_(static_cast<size_t>(std::clamp(size, 0, maximumSize))) {}

bool ObjectTable::put(quint32 index, GdiObject object) {
    if (index >= objects_.size()) {
        return false;
    }
    objects_[index] = std::move(object);
    if (index == firstFree_) {
        ++firstFree_;
    }
    return true;
}

bool ObjectTable::putInFirstFree(GdiObject object) {
    const auto free =
        std::find_if(objects_.begin() + qsizetype(firstFree_), objects_.end(),
                     [](const GdiObject& o) { return std::holds_alternative<std::monostate>(o); });
    // After filling, the bound stays on the slot just taken, and the next search steps past it. In
    // a full table it equals the size, so further calls fail at once until remove lowers it.
    firstFree_ = size_t(free - objects_.begin());
    if (free == objects_.end()) {
        return false;
    }
    *free = std::move(object);
    return true;
}

const GdiObject* ObjectTable::get(quint32 index) const {
    if (index >= objects_.size() || std::holds_alternative<std::monostate>(objects_[index])) {
        return nullptr;
    }
    return &objects_[index];
}

void ObjectTable::remove(quint32 index) {
    if (index < objects_.size()) {
        objects_[index] = std::monostate{};
        firstFree_ = std::min<size_t>(firstFree_, index);
    }
}

} // namespace pictures::metafile
