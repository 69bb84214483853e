#pragma once

#include "officerun.h"

#include <string>

namespace spreadsheet {

// Takes an office of the launcher, with a display or without, through one
// session of the program's own on the profile folder: it starts, opens a new
// Calc document nobody sees, closes it unsaved and quits. What the office sets
// up on its first start and first document stays in the profile, and nothing
// of any user's. True when the office ended normally.
// The office is one of the run's processes, and every request to it gets an
// answer within the office's answer deadline or ends the session.
bool runTemplateSession(const std::string& profileDir, const std::string& launcher, bool headless,
                        const OfficeRun& run);

} // namespace spreadsheet
