/*
 * Makes late-bound calls in two steps: the target is asked for the member's identifier, then
 * Invoke is called through one helper that turns failure codes into exceptions. No identifier is
 * kept, so each call repeats the lookup.
 */
#include "platform/com/dispatchcall.h"
#include "platform/com/oleerror.h"
#include "platform/com/widetext.h"

#include <string>

namespace {

void invoke(IDispatch* target, DISPID member, WORD kind, DISPPARAMS& parameters, VARIANT* result) {
    // Zeroed per call: the server fills only what it knows.
    EXCEPINFO info{};
    UINT argumentError = 0;
    const HRESULT hr =
        target->Invoke(member, IID_NULL, 0, kind, &parameters, result, &info, &argumentError);
    if (FAILED(hr))
        throwOleError(hr, &info);
}

} // namespace

DISPID lookUpMember(IDispatch* target, const char* name) {
    // GetIDsOfNames takes pointers to writable text, so the name needs a buffer of its own that
    // outlives the call.
    std::wstring wideName = wideFromUtf8(name);
    LPOLESTR names[] = {wideName.data()};
    DISPID member = DISPID_UNKNOWN;
    OleCheck(target->GetIDsOfNames(IID_NULL, names, 1, GetThreadLocale(), &member));
    return member;
}

void putProperty(IDispatch* target, const char* name, std::span<VARIANTARG> arguments) {
    const DISPID member = lookUpMember(target, name);
    DISPID namedArgument = DISPID_PROPERTYPUT;
    // With one index, arguments is {value, index}: two arguments, one of them named. Named
    // arguments come first in the array, so the name falls on the value.
    DISPPARAMS parameters{arguments.data(), &namedArgument, static_cast<UINT>(arguments.size()), 1};
    invoke(target, member, DISPATCH_PROPERTYPUT, parameters, nullptr);
}

ScopedVariant callForResult(IDispatch* target, const char* name) {
    const DISPID member = lookUpMember(target, name);
    DISPPARAMS parameters{nullptr, nullptr, 0, 0};
    ScopedVariant result;
    invoke(target, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, parameters, result.get());
    return result;
}
