#pragma once

#include "platform/com/serverregistry.h"

#include <optional>
#include <string_view>

// The registry as the COM library reads it: only servers that are installed now.
namespace com {

std::optional<ServerEntry> installedServer(std::wstring_view progId);
std::optional<ServerEntry> installedServer(const CLSID& clsid);

} // namespace com
