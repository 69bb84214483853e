/*
 * Answers the type-information and name-lookup parts of IDispatch from a member table filled at
 * construction, and packs failures for Invoke. A client turns a name into an id here, then passes
 * that id to the Invoke of the derived class.
 */
#include "platform/com/dispatchobject.h"

#include <cwctype>

namespace {

bool sameName(const OLECHAR* a, const OLECHAR* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
            return false;
    }
    // Equal only when both texts end together: "Cell" against "Cells" stops at 0 against 's' and
    // gives false.
    return *a == *b;
}

} // namespace

DispatchObject::DispatchObject(std::initializer_list<Member> members) : members_(members) {}

DispatchObject::~DispatchObject() = default;

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames,
                                                        LCID, DISPID* rgDispId) {
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    // The first name is the member; the others would name its parameters, and
    // no member here takes named parameters.
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    if (cNames == 0 || !rgszNames[0])
        return DISP_E_UNKNOWNNAME;
    // The loop runs to the end, so of two entries with the same name the later one wins.
    for (const Member& member : members_) {
        if (sameName(rgszNames[0], member.name))
            rgDispId[0] = member.id;
    }
    // With two names and a known member, the call fails as a whole, yet rgDispId[0] still holds
    // the member's id.
    return rgDispId[0] == DISPID_UNKNOWN || cNames > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchObject::fail(EXCEPINFO* info, const std::wstring& source,
                             const std::wstring& description) {
    // Without an EXCEPINFO there is nowhere to put the text, so the plain code is returned.
    if (!info)
        return E_FAIL;
    *info = EXCEPINFO{};
    info->bstrSource = SysAllocStringLen(source.data(), static_cast<UINT>(source.size()));
    info->bstrDescription =
        SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
    info->scode = E_FAIL;
    return DISP_E_EXCEPTION;
}
