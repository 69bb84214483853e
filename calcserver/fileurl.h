#pragma once

#include <string>

namespace spreadsheet {

// The file URL of an absolute path, as the office takes it in its arguments:
// every byte but letters, digits and "/-._~" percent-encoded.
std::string fileUrl(const std::string& path);

} // namespace spreadsheet
