// The entry points COM and regsvr32 call in the recording server's module.
#include "applicationfactory.h"
#include "recordingclsid.h"
#include "serverregistration.h"

#include <olectl.h>

#include <vector>

namespace {

std::wstring modulePath() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&modulePath), &module);
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    return std::wstring(path.data(), length);
}

} // namespace

extern "C" {

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, recording::recordingClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return recording::applicationFactory().QueryInterface(riid, ppv);
}

// The applications of one record are numbered for the life of the process, so
// the module stays.
STDAPI DllCanUnloadNow() {
    return S_FALSE;
}

STDAPI DllRegisterServer() {
    return recording::registerServer(modulePath());
}

STDAPI DllUnregisterServer() {
    return recording::unregisterServer();
}
}
