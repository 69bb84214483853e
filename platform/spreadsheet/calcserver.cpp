// Registers the Calc server under "Excel.Application" when the program starts.

#include "calcapplication.h"
#include "officeinstallation.h"
#include "platform/com/serverregistry.h"

#include <cstdlib>
#include <new>

namespace spreadsheet {
namespace {

constexpr CLSID calcApplicationClsid = {
    0x3e8f2a61, 0x90c4, 0x4f1b, {0x8a, 0x5d, 0x27, 0xc6, 0x0e, 0x94, 0xb3, 0x7f}};

// Decides whether the office gets a window: with neither variable set to something,
// createApplication asks for a headless one.
bool haveDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

HRESULT createApplication(REFIID riid, void** object) {
    // The registry's caller expects an HRESULT, so whatever the construction throws is turned into
    // one here.
    try {
        auto* application =
            new CalcApplication(std::make_shared<CalcOffice>(officeLauncher(), !haveDisplay()));
        const HRESULT hr = application->QueryInterface(riid, object);
        application->Release();
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        // The office did not start or did not answer in time.
        return CO_E_SERVER_EXEC_FAILURE;
    }
}

// The initializer is run for its side effect, during static initialization; the constant itself is
// never read. The entry carries a create function, so its module name stays empty.
[[maybe_unused]] const bool registered = [] {
    com::registerServer(L"Excel.Application", {calcApplicationClsid, CLSCTX_INPROC_SERVER,
                                               createApplication, calcInstalled});
    return true;
}();

} // namespace
} // namespace spreadsheet
