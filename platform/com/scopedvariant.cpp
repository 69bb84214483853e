/*
 * Builds variants from plain C++ values, setting the type tag together with the matching union
 * member, and moves them between owners.
 */
#include "platform/com/scopedvariant.h"
#include "platform/com/widetext.h"

#include <new>

ScopedVariant::ScopedVariant(ScopedVariant&& other) noexcept : value_(other.value_) {
    // Leaves the source empty, so a string or object in the value keeps a single owner.
    VariantInit(&other.value_);
}

ScopedVariant ScopedVariant::boolean(bool value) {
    ScopedVariant v;
    v.value_.vt = VT_BOOL;
    // VARIANT_TRUE is -1, all bits set, not 1.
    v.value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

ScopedVariant ScopedVariant::integer(LONG value) {
    ScopedVariant v;
    v.value_.vt = VT_I4;
    v.value_.lVal = value;
    return v;
}

ScopedVariant ScopedVariant::text(std::string_view utf8Text) {
    const std::wstring wide = wideFromUtf8(utf8Text);
    // The empty text travels as a string of no characters, never as a null BSTR.
    BSTR string = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    // Even a length of zero allocates a block, so null here means memory ran out.
    if (!string)
        throw std::bad_alloc();
    ScopedVariant v;
    v.value_.vt = VT_BSTR;
    v.value_.bstrVal = string;
    return v;
}
