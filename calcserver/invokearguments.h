#pragma once

#include "platform/com/automation.h"

#include <optional>
#include <string>

namespace spreadsheet {

// S_OK for a property put with this many arguments, the value being the named
// argument DISPID_PROPERTYPUT; else the failure to answer with.
HRESULT checkPropertyPut(WORD kind, const DISPPARAMS& parameters, UINT count);
// S_OK for a call that asks for a value without giving arguments.
HRESULT checkPlainGet(WORD kind, const DISPPARAMS& parameters);

std::optional<bool> booleanArgument(const VARIANT& value);
std::optional<LONG> integerArgument(const VARIANT& value);
// A text argument in UTF-8; VT_EMPTY is the empty text.
std::optional<std::string> textArgument(const VARIANT& value);

} // namespace spreadsheet
