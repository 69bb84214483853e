/*
 * Converts between UTF-8 and wide text one character at a time with mbrtowc and wcrtomb. Both
 * directions build the whole result in a string while a UTF-8 locale is in force on the thread,
 * then pass it to one shared routine that reports its size or copies it out. A caller that does
 * not know the size calls twice, and the text is converted afresh each time.
 */
#include "platform/com/textconversion.h"

#include <climits>
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <string>

namespace {

constexpr wchar_t replacementCharacter = 0xFFFD;

// UTF-8 whatever the program set with setlocale.
locale_t localeOf(UINT codePage) {
    // Made once and kept for the process. If newlocale fails this stays null, and both conversions
    // then return 0, as for an unknown code page.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return codePage == CP_UTF8 ? utf8 : nullptr;
}

// Runs the conversion with the code page's locale in force on this thread only.
class LocaleScope {
public:
    explicit LocaleScope(locale_t locale) : previous_(uselocale(locale)) {}
    // Also runs when growing the result throws, so the thread gets its earlier locale back.
    ~LocaleScope() { uselocale(previous_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    locale_t previous_;
};

template <typename Char>
int deliver(const std::basic_string<Char>& converted, Char* out, int capacity) {
    const int size = static_cast<int>(converted.size());
    // The size query has to come before the capacity check, which would answer 0 for any text that
    // is not empty.
    if (capacity == 0)
        return size;
    if (size > capacity)
        return 0;
    // Adds no terminator: the output has one only if the input's was counted.
    converted.copy(out, converted.size());
    return size;
}

} // namespace

int MultiByteToWideChar(UINT CodePage, DWORD, LPCCH lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
    locale_t locale = localeOf(CodePage);
    if (!locale || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0)
        return 0;
    const std::size_t length = cbMultiByte == -1
                                   ? std::char_traits<char>::length(lpMultiByteStr) + 1
                                   : static_cast<std::size_t>(cbMultiByte);
    std::wstring converted;
    {
        LocaleScope scope(locale);
        std::mbstate_t state{};
        for (std::size_t at = 0; at < length;) {
            wchar_t character = 0;
            const std::size_t used =
                std::mbrtowc(&character, lpMultiByteStr + at, length - at, &state);
            // -1 is an invalid sequence, -2 one cut off by the end of the input. Only one byte is
            // skipped, so what follows is still read: C3 41 gives U+FFFD, then "A".
            if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
                converted += replacementCharacter;
                state = {};
                ++at;
            } else {
                converted += character;
                // mbrtowc returns 0 for a null character, which still takes one byte; without the
                // 1 the loop would never advance.
                at += used == 0 ? 1 : used;
            }
        }
    }
    return deliver(converted, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWCH lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
    locale_t locale = localeOf(CodePage);
    if (!locale || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0)
        return 0;
    const std::size_t length = cchWideChar == -1
                                   ? std::char_traits<wchar_t>::length(lpWideCharStr) + 1
                                   : static_cast<std::size_t>(cchWideChar);
    const std::string fallback = lpDefaultChar ? lpDefaultChar : "?";
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = 0;
    std::string converted;
    {
        LocaleScope scope(locale);
        std::mbstate_t state{};
        char bytes[MB_LEN_MAX];
        for (std::size_t at = 0; at < length; ++at) {
            const std::size_t used = std::wcrtomb(bytes, lpWideCharStr[at], &state);
            // Fails for a value that is no Unicode character, such as a lone surrogate.
            if (used == static_cast<std::size_t>(-1)) {
                converted += fallback;
                state = {};
                if (lpUsedDefaultChar)
                    *lpUsedDefaultChar = 1;
            } else {
                converted.append(bytes, used);
            }
        }
    }
    return deliver(converted, lpMultiByteStr, cbMultiByte);
}
