#pragma once

// The texts in which the rules show and read numbers.

#include <string>
#include <string_view>

namespace measure {

// "#0.0": at least one integer digit, exactly one decimal, rounded, with the
// decimal separator of the user's number format at the moment of the call.
std::string formatDiameter(double value);

// The same with the decimal separator given.
std::string formatDiameter(double value, std::string_view separator);

// Decimal text of an integer, a minus sign before a negative value, no grouping.
std::string intToStr(int value);

// Decimal text to integer, the whole text or nothing; throws ConversionError.
int strToInt(const std::string& text);

// "1 cratère", "2 cratères"; 0 takes the singular.
std::string craterCountText(int count);

// The notice of a measurement refused once every marker slot is used:
// "Nombre maximal de mesures atteint (200)." for a capacity of 200.
std::string markerLimitText();

// Status panel 0: "x: 12  y: -3".
std::string positionText(int x, int y);

} // namespace measure
