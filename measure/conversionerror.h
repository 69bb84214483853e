#pragma once

#include <stdexcept>
#include <string>

namespace measure {

// Raised when a table cell holds no decimal integer; its message is the toolkit's
// invalid-integer text, which the window's error report shows as it is.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text);
};

} // namespace measure
