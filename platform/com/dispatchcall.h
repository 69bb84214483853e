#pragma once

#include "platform/com/automation.h"
#include "platform/com/scopedvariant.h"

#include <span>

// Late-bound calls as automation clients make them: the member's name is looked
// up on the target before every call, then the call is made. Failures throw
// OleError.

// GetIDsOfNames for one name, converted to wide text, with the thread's locale.
DISPID lookUpMember(IDispatch* target, const char* name);

// Property put: arguments holds the indices then the value, in reverse order as
// the call passes them (the value first); the value is the named argument
// DISPID_PROPERTYPUT.
void putProperty(IDispatch* target, const char* name, std::span<VARIANTARG> arguments);

// A call without arguments whose result is wanted, as DISPATCH_METHOD |
// DISPATCH_PROPERTYGET so that a method and a property both answer.
ScopedVariant callForResult(IDispatch* target, const char* name);
