#pragma once

#include "platform/com/comobject.h"

namespace spreadsheet {

// Makes the application objects of the Calc server, each over a new office.
class CalcClassFactory : public ComObject<IClassFactory, IID_IClassFactory> {
public:
    CalcClassFactory() = default;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                             void** ppvObject) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

private:
    ~CalcClassFactory() override = default;
};

} // namespace spreadsheet
