#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers read and written with a full stop as the decimal separator, whatever
// the process locale, so that a benchmark's figures mean the same everywhere.
namespace bench {

std::optional<double> parseNumber(std::string_view text);
std::string formatNumber(double value, int decimals);

} // namespace bench
