#pragma once

#include "platform/com/automation.h"

#include <stdexcept>
#include <string>

// A failed automation call. what() is the French description, in UTF-8: the
// server's own when it gave one, else the system's description of the code.
class OleError : public std::runtime_error {
public:
    OleError(HRESULT code, const std::string& message);
    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};

// The system's description of a failure code, without the trailing full stop and
// line end (the error report puts the stop back), or "Erreur OLE 80004005" for a
// code the system does not describe.
std::string systemDescription(HRESULT code);

// Throws the OleError for a failed call; for DISP_E_EXCEPTION the server's
// description in info is preferred. The strings in info are freed.
[[noreturn]] void throwOleError(HRESULT code, EXCEPINFO* info = nullptr);

// Throws for a failure code; does nothing on success.
inline void OleCheck(HRESULT code) {
    if (FAILED(code))
        throwOleError(code);
}
