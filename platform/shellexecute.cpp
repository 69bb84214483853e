#include "detachedprocess.h"
#include "windows_seam.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Any value above 32 means success to the caller.
constexpr INT started = 42;

INT shellError(int error) {
    switch (error) {
    case ENOENT:
        return SE_ERR_FNF;
    case EACCES:
    case EPERM:
        return SE_ERR_ACCESSDENIED;
    case ENOMEM:
    case EAGAIN:
        return SE_ERR_OOM;
    default:
        return SE_ERR_NOASSOC;
    }
}

HINSTANCE result(INT value) {
    return reinterpret_cast<HINSTANCE>(std::intptr_t(value));
}

} // namespace

// The desktop opens files and addresses through xdg-open; only "open" (or no
// verb, which means it) is known. Parameters, directory and show command do not
// apply to a document opened this way.
HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR, INT) {
    if (lpOperation != nullptr && std::strcmp(lpOperation, "open") != 0) {
        return result(SE_ERR_NOASSOC);
    }
    if (lpFile == nullptr) {
        return result(SE_ERR_FNF);
    }
    const int error = startDetached("xdg-open", {lpFile});
    return result(error == 0 ? started : shellError(error));
}
