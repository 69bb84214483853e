/*
 * Turns numbers into the French texts shown to the user and reads integers back from text. Integer
 * texts are built on intToStr, while a diameter also takes the user's decimal separator, looked up
 * anew at each call unless the caller gives one.
 */
#include "numbertext.h"

#include "conversionerror.h"
#include "decimalseparator.h"
#include "measurementlimits.h"

#include <charconv>

namespace measure {

std::string formatDiameter(double value) {
    return formatDiameter(value, userDecimalSeparator());
}

std::string formatDiameter(double value, std::string_view separator) {
    // Formatted without the locale, then given the separator, so that the digits
    // never depend on anything but the value.
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
    std::string text(digits, result.ptr);
    // With a comma as separator, 12.34 becomes "12.3" and then "12,3". Infinity has no point and
    // stays as it is.
    const std::string::size_type point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

std::string intToStr(int value) {
    return std::to_string(value);
}

int strToInt(const std::string& text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by the end check.
    // Leading spaces, a plus sign and values beyond int are refused too.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        throw ConversionError(text);
    }
    return value;
}

std::string craterCountText(int count) {
    return intToStr(count) + (count > 1 ? " crat\u00e8res" : " crat\u00e8re");
}

std::string markerLimitText() {
    return "Nombre maximal de mesures atteint (" + intToStr(markerCapacity) + ").";
}

std::string positionText(int x, int y) {
    return "x: " + intToStr(x) + "  y: " + intToStr(y);
}

} // namespace measure
