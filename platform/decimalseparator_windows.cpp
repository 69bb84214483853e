#include "decimalseparator.h"

#include <windows.h>

#include <vector>

// The C runtime's locale gives the defaults of the locale's name and ignores
// what the user chose in the region settings; the system's own answer for the
// user's locale includes it.
std::string userDecimalSeparator() {
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0);
    std::vector<wchar_t> wide(length > 0 ? length : 1);
    if (length <= 1 ||
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, wide.data(), length) != length)
        return ".";
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length - 1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length - 1, utf8.data(), size, nullptr, nullptr);
    return utf8.empty() ? "." : utf8;
}
