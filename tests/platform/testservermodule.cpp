// A server module as the COM stand-in loads one: DllGetClassObject gives a class
// factory whose objects answer one member, "visible".

#include "platform/com/dispatchobject.h"

#include <new>

namespace {

constexpr CLSID servedClsid = {0x5a5a0001, 0x1234, 0x4321, {1, 1, 2, 3, 5, 8, 13, 21}};

class ServedObject : public DispatchObject {
public:
    ServedObject() : DispatchObject({{L"visible", 1}}) {}
    // Succeeds whatever member is asked for, leaving the result and exception arguments untouched.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return S_OK;
    }
};

class Factory : public IClassFactory {
public:
    // Both accepted interfaces share one address, as IClassFactory derives from IUnknown. No
    // reference is counted because the factory is a static object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!IsEqualGUID(riid, IID_IClassFactory) && !IsEqualGUID(riid, IID_IUnknown))
            return E_NOINTERFACE;
        *object = this;
        return S_OK;
    }
    // One factory lives as long as the module.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* created = new ServedObject;
        const HRESULT hr = created->QueryInterface(riid, object);
        // QueryInterface has taken the caller's reference by now, so dropping the local one leaves
        // the caller as owner; after a failed query it frees the object.
        created->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

} // namespace

// Exported unmangled so that a loader can look it up by name; the class is checked here, the
// interface by the factory.
extern "C" __attribute__((visibility("default"))) HRESULT
DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!IsEqualGUID(rclsid, servedClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, ppv);
}
