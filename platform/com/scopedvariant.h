#pragma once

#include "platform/com/automation.h"

#include <string_view>

// One VARIANT that frees what it holds when it goes: the argument or result of a
// late-bound call.
class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&value_); }
    ~ScopedVariant() { VariantClear(&value_); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ScopedVariant(ScopedVariant&& other) noexcept;

    static ScopedVariant boolean(bool value);
    static ScopedVariant integer(LONG value);
    // The program's UTF-8 text as a BSTR of the same characters.
    static ScopedVariant text(std::string_view utf8Text);

    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

private:
    VARIANT value_;
};
