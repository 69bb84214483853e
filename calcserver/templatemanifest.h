#pragma once

#include <filesystem>

namespace spreadsheet {

// A profile template's record of its own files (their names, kinds,
// permissions, sizes and a hash of their contents), written into it before it
// is put in place, by which a template damaged since (a file cut short,
// changed, lost, added, made read-only or replaced by a link) is told from a
// sound one. A folder without a record, a record that is a link, or a link in
// place of the folder is not a sound template.

// Writes the record of what the folder holds; false when it cannot.
bool writeManifest(const std::filesystem::path& folder);

// Whether the folder holds what its record says, no more and no less.
bool matchesManifest(const std::filesystem::path& folder);

} // namespace spreadsheet
