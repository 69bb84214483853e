#include "exportexpectations.h"

#include "platform/com/widetext.h"

#include <cstdio>
#include <cwctype>

namespace recording {

// The system's own text in the user's language, without its final stop and line
// end; the program's own wording for a code the system does not describe.
std::string systemMessage(HRESULT code) {
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'.' || std::iswspace(message.back())))
        message.pop_back();
    if (!message.empty())
        return utf8FromWide(message.data(), message.size());
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "Erreur OLE %08X", static_cast<unsigned>(code));
    return fallback;
}

} // namespace recording
