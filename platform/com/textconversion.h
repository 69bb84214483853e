#pragma once

// Conversions between 8-bit and wide text. CP_ACP is the character set of the
// user's locale (LC_CTYPE), CP_UTF8 is UTF-8.

#include "platform/com/comtypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// With cbMultiByte -1 the text is zero-terminated and the terminator is counted.
// With cchWideChar 0 nothing is written and the needed size is returned. Returns
// 0 when the buffer is too small. A byte that is no character of the code page
// becomes U+FFFD, as Windows does.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
// The reverse conversion, with the same conventions for sizes.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);
