#pragma once

#include "argumentlist.h"

#include <string>
#include <vector>

namespace spreadsheet {

// The environment an office starts with: ours, with what the soffice launcher
// script sets before it starts oosplash, and with the variables given
// ("NAME=value") in place of ours of the same names.
ArgumentList officeEnvironment(const std::vector<std::string>& variables = {});

} // namespace spreadsheet
