/*
 * Keeps a stack of drawing states and unwinds it to a chosen entry.
 */
#include "devicecontext.h"

namespace pictures::metafile {

void DeviceContext::save() {
    if (saved_.size() < maximumSaved) {
        saved_.push_back(state_);
    }
}

void DeviceContext::restore(int which) {
    const qsizetype count = static_cast<qsizetype>(saved_.size());
    // With three states saved, -1 and 3 both give index 2.
    const qsizetype target = which < 0 ? count + which : static_cast<qsizetype>(which) - 1;
    if (which == 0 || target < 0 || target >= count) {
        return;
    }
    state_ = saved_[static_cast<size_t>(target)];
    saved_.resize(static_cast<size_t>(target));
}

} // namespace pictures::metafile
