#include "windows_seam.h"

#include <unistd.h>

namespace {
// Windows' own value for the handle of the calling process.
const HANDLE currentProcess = reinterpret_cast<HANDLE>(-1);
} // namespace

HANDLE GetCurrentProcess() {
    return currentProcess;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    if (hProcess != currentProcess) {
        return FALSE;
    }
    _exit(static_cast<int>(uExitCode));
}
