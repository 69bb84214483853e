#pragma once

#include "platform/com/automation.h"

#include <string>
#include <string_view>

// The program's text, which is UTF-8 throughout (the table's cells, the
// user's decimal symbol, member names), as the wide text COM takes.
std::wstring wideFromUtf8(std::string_view text);
// Wide text as UTF-8, the encoding of the program's messages.
std::string utf8FromWide(const OLECHAR* text, std::size_t length);
