/*
 * Checks the form of an automation call and reads its arguments. The checks return the HRESULT
 * that Invoke can answer with; the readers accept a few variant types each and give no value for
 * others, instead of coercing them.
 */
#include "invokearguments.h"

#include "platform/com/widetext.h"

namespace spreadsheet {

HRESULT checkPropertyPut(WORD kind, const DISPPARAMS& parameters, UINT count) {
    if (!(kind & DISPATCH_PROPERTYPUT))
        return DISP_E_MEMBERNOTFOUND;
    if (parameters.cNamedArgs != 1 || !parameters.rgdispidNamedArgs ||
        parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
        return DISP_E_PARAMNOTOPTIONAL;
    // The count includes the named value itself: a put with a row and a column has count 3.
    return parameters.cArgs == count ? S_OK : DISP_E_BADPARAMCOUNT;
}

HRESULT checkPlainGet(WORD kind, const DISPPARAMS& parameters) {
    if (!(kind & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    return parameters.cArgs == 0 ? S_OK : DISP_E_BADPARAMCOUNT;
}

std::optional<bool> booleanArgument(const VARIANT& value) {
    if (value.vt == VT_BOOL)
        return value.boolVal != VARIANT_FALSE;
    if (value.vt == VT_I4)
        return value.lVal != 0;
    return std::nullopt;
}

std::optional<LONG> integerArgument(const VARIANT& value) {
    if (value.vt == VT_I4)
        return value.lVal;
    if (value.vt == VT_I2)
        return value.iVal;
    return std::nullopt;
}

std::optional<std::string> textArgument(const VARIANT& value) {
    // SysStringLen reads the stored length, 0 for a null BSTR, so a null character inside does not
    // end it.
    if (value.vt == VT_BSTR)
        return utf8FromWide(value.bstrVal, SysStringLen(value.bstrVal));
    if (value.vt == VT_EMPTY)
        return std::string();
    return std::nullopt;
}

} // namespace spreadsheet
