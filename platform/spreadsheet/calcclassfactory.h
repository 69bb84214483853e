#pragma once

#include "platform/com/automation.h"

#include <atomic>

namespace spreadsheet {

// Makes the application objects of the Calc server, each over a new office.
class CalcClassFactory : public IClassFactory {
public:
    CalcClassFactory() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                             void** ppvObject) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

private:
    virtual ~CalcClassFactory() = default;

    std::atomic<ULONG> references_{1};
};

} // namespace spreadsheet
