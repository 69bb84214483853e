#pragma once

#include "decimalseparator.h"

#include <string>

// A number as the program writes it for the user the tests run as: the text
// given with "." in place of the user's decimal separator (LC_NUMERIC on
// Linux, the region settings on Windows, which the C locale does not change).
inline std::string inUserFormat(std::string text) {
    const std::string::size_type point = text.find('.');
    if (point != std::string::npos) {
        text.replace(point, 1, userDecimalSeparator());
    }
    return text;
}
