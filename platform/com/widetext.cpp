/*
 * Wraps the two conversions for string types: a first call measures, a second fills a string of
 * that size.
 */
#include "platform/com/widetext.h"

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    const int bytes = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    // The length is passed explicitly, so no terminator is converted and the size is exactly the
    // number of characters.
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), size);
    return wide;
}

std::string utf8FromWide(const OLECHAR* text, std::size_t length) {
    if (!text || length == 0)
        return {};
    const int chars = static_cast<int>(length);
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, chars, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, chars, utf8.data(), size, nullptr, nullptr);
    return utf8;
}
