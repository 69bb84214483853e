#pragma once

// Conversions between UTF-8 and wide text, the one code page the program
// converts through (CP_UTF8); any other is refused, with 0.

#include "platform/com/comtypes.h"

inline constexpr UINT CP_UTF8 = 65001;

// With cbMultiByte -1 the text is zero-terminated and the terminator is counted.
// With cchWideChar 0 nothing is written and the needed size is returned. Returns
// 0 when the buffer is too small. A byte that is no character of UTF-8
// becomes U+FFFD, as Windows does.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
// The reverse conversion, with the same conventions for sizes.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);
