#pragma once

#include <optional>
#include <string_view>

namespace spreadsheet {

// The number a text reads as with the user's decimal separator, the one the
// program writes numbers with (decimalseparator.h):
// an optional sign, digits, and optionally the separator followed by digits.
// Anything else, the empty text included, reads as no number and stays text.
std::optional<double> numberInLocale(std::string_view text);

// The same with the decimal separator given.
std::optional<double> numberWithSeparator(std::string_view text, std::string_view separator);

} // namespace spreadsheet
