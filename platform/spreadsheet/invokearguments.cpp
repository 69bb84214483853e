/*
 * Checks the shape of a late-bound call and reads its arguments, giving nullopt for a type that is
 * not accepted rather than coercing it.
 */
#include "invokearguments.h"

#include "platform/com/widetext.h"

namespace spreadsheet {

// The count includes the value being put, so a put with two indices needs 3; the one named
// argument must be DISPID_PROPERTYPUT.
bool isPropertyPut(WORD kind, const DISPPARAMS& parameters, UINT count) {
    return (kind & DISPATCH_PROPERTYPUT) && parameters.cArgs == count &&
           parameters.cNamedArgs == 1 && parameters.rgdispidNamedArgs &&
           parameters.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

bool isPlainGet(WORD kind, const DISPPARAMS& parameters) {
    return (kind & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) && parameters.cArgs == 0;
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
    if (value.vt == VT_BSTR)
        return utf8FromWide(value.bstrVal, SysStringLen(value.bstrVal));
    // An empty variant reads as empty text, whereas a number gives nullopt.
    if (value.vt == VT_EMPTY)
        return std::string();
    return std::nullopt;
}

} // namespace spreadsheet
