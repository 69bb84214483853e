#include "systemtexts.h"

#include <windows.h>

const char* const frenchLocaleName = "French_France.1252";

namespace {

// The system's French text for a failure code, as UTF-8, without its trailing
// full stop and line end: Windows versions word them differently.
std::string frenchMessage(DWORD code) {
    wchar_t text[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), text,
                                  sizeof text / sizeof *text, nullptr);
    while (length > 0 && (text[length - 1] <= L' ' || text[length - 1] == L'.'))
        --length;
    std::string utf8(length * 3, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text, int(length), utf8.data(), int(utf8.size()),
                                    nullptr, nullptr));
    return utf8;
}

} // namespace

// FormatMessage speaks the user's language, which the process cannot change:
// the tests run as a French user.
FrenchSystemMessages::FrenchSystemMessages()
    : ok_(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH) {}

FrenchSystemMessages::~FrenchSystemMessages() = default;

std::string missingFileReason() {
    return frenchMessage(ERROR_FILE_NOT_FOUND);
}

// A folder cannot be opened as a file: access is denied.
std::string folderReason() {
    return frenchMessage(ERROR_ACCESS_DENIED);
}
