#pragma once

#include <windows.h>

#include <ole2.h>

namespace recording {

// The class object COM asks for the recording server's applications. Each one
// goes to the record the creating process names at the time (see
// serversettings.h); the applications of one record are numbered together for
// the life of the process.
class ApplicationFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// The one class object of the module, which lives as long as the module does.
ApplicationFactory& applicationFactory();

} // namespace recording
