#pragma once

// BSTR: wide text with its length stored in front of the first character and a
// terminating zero after the last, allocated and freed only through these.

#include "platform/com/comtypes.h"

// A copy of the zero-terminated text; nullptr for nullptr or when memory runs out.
BSTR SysAllocString(const OLECHAR* psz);
// A string of ui characters copied from strIn (left uninitialised when strIn is nullptr).
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// Frees the string; nullptr is allowed.
void SysFreeString(BSTR bstrString);
// The number of characters, not counting the terminating zero; 0 for nullptr.
UINT SysStringLen(BSTR pbstr);
