/*
 * Puts variants into the empty state and releases what they hold, according to the type tag in vt.
 */
#include "platform/com/variant.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"

void VariantInit(VARIANTARG* pvarg) {
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->dblVal = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
    if (!pvarg)
        return E_INVALIDARG;
    switch (pvarg->vt) {
    case VT_BSTR:
        SysFreeString(pvarg->bstrVal);
        break;
    case VT_DISPATCH:
        if (pvarg->pdispVal)
            pvarg->pdispVal->Release();
        break;
    case VT_UNKNOWN:
        if (pvarg->punkVal)
            pvarg->punkVal->Release();
        break;
    default:
        break;
    }
    // Resetting the tag makes a second clear harmless: it finds VT_EMPTY and releases nothing
    // twice.
    VariantInit(pvarg);
    return S_OK;
}
