/*
 * Reads a text as a number by rewriting it in the form std::from_chars takes, which does not
 * depend on the C locale. The sign and the digits are copied and the separator becomes a point. A
 * character left over makes the whole text no number, so blanks, digit grouping and exponents are
 * refused.
 */
#include "localnumber.h"

#include "decimalseparator.h"

#include <charconv>
#include <cmath>
#include <string>

namespace spreadsheet {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

} // namespace

std::optional<double> numberWithSeparator(std::string_view text, std::string_view separator) {
    std::size_t at = 0;
    std::string plain; // the number as from_chars reads it, with "." as separator
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        // from_chars does not accept a leading plus, so that sign is skipped without being copied.
        if (text[at] == '-')
            plain += '-';
        ++at;
    }
    const std::size_t whole = digitsFrom(text, at);
    if (whole == 0)
        return std::nullopt;
    plain.append(text.substr(at, whole));
    at += whole;
    if (at < text.size()) {
        if (separator.empty() || text.substr(at, separator.size()) != separator)
            return std::nullopt;
        at += separator.size();
        const std::size_t fraction = digitsFrom(text, at);
        // With a comma as separator, "-12,5" passes as "-12.5", while "12," has no fraction digits
        // and "1,2,3" has text left.
        if (fraction == 0 || at + fraction != text.size())
            return std::nullopt;
        plain += '.';
        plain.append(text.substr(at, fraction));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A whole part of 400 nines is out of range for a double, so it gives no number.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> numberInLocale(std::string_view text) {
    return numberWithSeparator(text, userDecimalSeparator());
}

} // namespace spreadsheet
