#pragma once

#include <string>

namespace spreadsheet {

// Fills a new office profile folder from a template made once for the installed
// office (kept in the user's cache folder), so that the office does not go
// through its first start, which costs time and ends in a restart of the office
// process. Where no template can be had the folder stays empty and the office
// makes its profile itself.
void fillProfile(const std::string& profileDir, const std::string& launcher);

} // namespace spreadsheet
