/*
 * Starts a new office for each application object asked for and answers failures with COM error
 * codes, so that no exception leaves CreateInstance. The office is built first, from the watcher's
 * path, the launcher and the headless choice, and the application then shares it.
 */
#include "calcclassfactory.h"

#include "calcapplication.h"
#include "officeinstallation.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <new>

namespace spreadsheet {
namespace {

bool haveDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as no display.
        if (value && *value)
            return true;
    }
    return false;
}

// The watcher of the offices is installed beside this module.
std::string watcherProgram() {
    // Looks up the module that contains this very function: loaded as /opt/x/calcserver.so, it
    // gives /opt/x/officewatch. The result is empty if the lookup fails.
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&watcherProgram), &self) || !self.dli_fname)
        return {};
    return std::filesystem::path(self.dli_fname).parent_path() / "officewatch";
}

} // namespace

HRESULT STDMETHODCALLTYPE CalcClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                           void** ppvObject) {
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    try {
        auto* application = new CalcApplication(
            std::make_shared<CalcOffice>(watcherProgram(), officeLauncher(), !haveDisplay()));
        // On success the caller holds its own reference, and Release drops the one from
        // construction. On failure that Release is the last one and ends the application.
        const HRESULT hr = application->QueryInterface(riid, ppvObject);
        application->Release();
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        // The office did not start or did not answer in time.
        return CO_E_SERVER_EXEC_FAILURE;
    }
}

HRESULT STDMETHODCALLTYPE CalcClassFactory::LockServer(BOOL) {
    // The module is never unloaded.
    return S_OK;
}

} // namespace spreadsheet
