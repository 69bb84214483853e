/*
 * Converts numbers with from_chars and to_chars, which ignore the locale.
 */
#include "numbertext.h"

#include <charconv>

namespace bench {

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12.5 ms" gives nullopt, as does an empty text.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string formatNumber(double value, int decimals) {
    char number[64];
    const auto written =
        std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, decimals);
    return std::string(number, written.ptr);
}

} // namespace bench
