#pragma once

#include "platform/com/comobject.h"

#include <initializer_list>
#include <string>
#include <vector>

// The common part of a late-bound automation object: its reference count, its
// IUnknown and IDispatch identities, and the lookup of its members by name
// without regard to case. A server object adds Invoke.
class DispatchObject : public ComObject<IDispatch, IID_IDispatch> {
public:
    struct Member {
        const OLECHAR* name;
        DISPID id;
    };

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                            LCID lcid, DISPID* rgDispId) override;

    // Gives a server's own description of a failure to the caller of Invoke.
    static HRESULT fail(EXCEPINFO* info, const std::wstring& source,
                        const std::wstring& description);

protected:
    // Starts with one reference, owned by the creator.
    explicit DispatchObject(std::initializer_list<Member> members);
    ~DispatchObject() override;

private:
    std::vector<Member> members_;
};
