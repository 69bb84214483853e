/*
 * Hands out application objects through the COM class factory protocol, each built over an office
 * object of its own. The factory counts its own references and deletes itself at the last one,
 * while failures to create an object come back as HRESULTs, since no C++ exception may cross a COM
 * call.
 */
#include "calcclassfactory.h"

#include "calcapplication.h"
#include "officeinstallation.h"

#include <cstdlib>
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

} // namespace

HRESULT STDMETHODCALLTYPE CalcClassFactory::QueryInterface(REFIID riid, void** ppvObject) {
    if (!ppvObject)
        return E_POINTER;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CalcClassFactory::AddRef() {
    return ++references_;
}

ULONG STDMETHODCALLTYPE CalcClassFactory::Release() {
    // Kept in a local because the member must not be read after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CalcClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                           void** ppvObject) {
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    try {
        auto* application =
            new CalcApplication(std::make_shared<CalcOffice>(officeLauncher(), !haveDisplay()));
        const HRESULT hr = application->QueryInterface(riid, ppvObject);
        // Gives up the reference held here: after a successful QueryInterface the caller's own
        // keeps the object alive, after a failed one nothing does.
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
