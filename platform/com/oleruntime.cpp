/*
 * Counts initialisations per thread and creates objects through the registry of installed servers.
 * A client calls CoInitialize, finds the class with CLSIDFromProgID, then calls CoCreateInstance,
 * which alone checks the count.
 */
#include "platform/com/automation.h"
#include "platform/com/serverlookup.h"

namespace {

// COM is initialised per thread; each CoInitialize is undone by one CoUninitialize.
thread_local int initialisations = 0;

} // namespace

HRESULT CoInitialize(LPVOID) {
    return initialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // A surplus call is ignored; a count of -1 would make the next CoInitialize return S_FALSE and
    // leave the thread at 0.
    if (initialisations > 0)
        --initialisations;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid) {
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    const auto server = com::installedServer(std::wstring_view(lpszProgID));
    if (!server)
        return CO_E_CLASSSTRING;
    *lpclsid = server->clsid;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (initialisations == 0)
        return CO_E_NOTINITIALIZED;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    const auto server = com::installedServer(rclsid);
    // The contexts are bit masks, and one shared bit is enough: a server with 0x1 matches a
    // request for 0x5.
    if (!server || !(server->context & dwClsContext) || !server->create)
        return REGDB_E_CLASSNOTREG;
    return server->create(riid, ppv);
}

LCID GetThreadLocale() {
    return LOCALE_USER_DEFAULT;
}
