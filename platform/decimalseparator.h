#pragma once

#include <string>

// The decimal separator of the user's number format, as UTF-8, read afresh at
// each call: on Windows the user's regional settings as the system reports
// them, the user's own choices included; elsewhere the process locale's
// LC_NUMERIC. "." where the system names none.
std::string userDecimalSeparator();
