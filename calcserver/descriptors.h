#pragma once

// Descriptor handling between fork and exec, where only async-signal-safe calls
// may be made.
namespace spreadsheet {

// Closes the descriptors first to last, where they are open.
void closeRange(unsigned int first, unsigned int last);

// Closes every descriptor beyond the standard streams but keep.
void closeDescriptorsBut(int keep);

} // namespace spreadsheet
