#pragma once

#include "argumentlist.h"
#include "officerun.h"

#include <string>
#include <vector>

namespace spreadsheet {

// The environment an office of the run starts with: ours, with what the soffice
// launcher script sets before it starts oosplash; with the run's temporary
// folder and configuration home, and a Java that keeps its files there too
// (the office's Java probe would write to /tmp); without a session bus to
// start for itself where the desktop gives none, as such a bus would outlive
// the office; and with the variables given ("NAME=value") in place of ours of
// the same names.
ArgumentList officeEnvironment(const OfficeRun& run,
                               const std::vector<std::string>& variables = {});

} // namespace spreadsheet
