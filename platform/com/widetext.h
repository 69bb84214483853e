#pragma once

#include "platform/com/automation.h"

#include <string>
#include <string_view>

// The program's 8-bit text as wide text, through the code page of the user's locale.
std::wstring wideFromAnsi(std::string_view text);
std::wstring wideFromUtf8(std::string_view text);
// Wide text as UTF-8, the encoding of the program's messages.
std::string utf8FromWide(const OLECHAR* text, std::size_t length);
