#pragma once

#include <string>

namespace spreadsheet {

// Takes an office of the launcher, with a display or without, through one
// session of the program's own on the profile folder: it starts, opens a new
// Calc document nobody sees, closes it unsaved and quits. What the office sets
// up on its first start and first document stays in the profile, and nothing
// of any user's. True when the office ended normally.
bool runTemplateSession(const std::string& profileDir, const std::string& launcher, bool headless);

} // namespace spreadsheet
