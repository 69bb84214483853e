/*
 * Turns a failing HRESULT into a thrown OleError with a UTF-8 message. The text comes from the
 * server's EXCEPINFO if it has one, else from the system's table, else from the code in
 * hexadecimal. Both wide sources go through the same trimming before conversion.
 */
#include "platform/com/oleerror.h"
#include "platform/com/widetext.h"

#include <cstdio>
#include <cwchar>

OleError::OleError(HRESULT code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

namespace {

// Trailing blanks, line ends and full stops go, as the toolkit's report of the
// message adds the stop itself.
std::size_t trimmedLength(const OLECHAR* text, std::size_t length) {
    // The comparison with a blank also catches "\r" and "\n": "Nom inconnu.\r\n" shrinks from 14
    // characters to 11. A text of nothing but blanks and stops ends at 0, which callers treat as
    // no description.
    while (length > 0 && (text[length - 1] <= L' ' || text[length - 1] == L'.'))
        --length;
    return length;
}

std::string describe(const OLECHAR* text, std::size_t length) {
    return utf8FromWide(text, trimmedLength(text, length));
}

// Frees the strings of an EXCEPINFO however the description is reached.
class ExcepInfoStrings {
public:
    explicit ExcepInfoStrings(EXCEPINFO* info) : info_(info) {}
    // Runs as the exception leaves throwOleError, after the message has been copied. The pointers
    // are cleared so that the caller's structure keeps none to freed strings.
    ~ExcepInfoStrings() {
        if (!info_)
            return;
        SysFreeString(info_->bstrSource);
        SysFreeString(info_->bstrDescription);
        SysFreeString(info_->bstrHelpFile);
        info_->bstrSource = info_->bstrDescription = info_->bstrHelpFile = nullptr;
    }
    ExcepInfoStrings(const ExcepInfoStrings&) = delete;
    ExcepInfoStrings& operator=(const ExcepInfoStrings&) = delete;

private:
    EXCEPINFO* info_;
};

} // namespace

std::string systemDescription(HRESULT code) {
    WCHAR buffer[512];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, buffer,
                                        sizeof buffer / sizeof *buffer, nullptr);
    std::string message = length > 0 ? describe(buffer, length) : std::string();
    if (message.empty()) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Erreur OLE %08X", static_cast<unsigned>(code));
        message = fallback;
    }
    return message;
}

void throwOleError(HRESULT code, EXCEPINFO* info) {
    if (code != DISP_E_EXCEPTION || !info)
        throw OleError(code, systemDescription(code));
    // Set up before the deferred fill-in, so strings added by that callback are freed too.
    ExcepInfoStrings strings(info);
    if (info->pfnDeferredFillIn)
        info->pfnDeferredFillIn(info);
    // A server that leaves scode at 0 has named no code of its own, so DISP_E_EXCEPTION is kept.
    const HRESULT serverCode = info->scode != 0 ? info->scode : code;
    if (info->bstrDescription) {
        std::string message = describe(info->bstrDescription, SysStringLen(info->bstrDescription));
        if (!message.empty())
            throw OleError(serverCode, message);
    }
    throw OleError(serverCode, systemDescription(serverCode));
}
