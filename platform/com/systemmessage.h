#pragma once

// The system's own description of a failure code, in the user's language
// (French here), as FormatMessage gives it on Windows.

#include "platform/com/comtypes.h"

#include <cstdarg>

inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

// Only FORMAT_MESSAGE_FROM_SYSTEM with FORMAT_MESSAGE_IGNORE_INSERTS is known.
// Writes the zero-terminated message, ending in "\r\n" as on Windows, and returns
// its length without the terminator; 0 for an unknown code or a buffer too small.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                     LPWSTR lpBuffer, DWORD nSize, va_list* Arguments);
