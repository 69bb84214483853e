#pragma once

#include "platform/com/automation.h"

#include <utility>

// Owns one counted reference to a COM interface and releases it when it goes.
template <typename Interface> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr& other) : pointer_(other.pointer_) {
        if (pointer_)
            pointer_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }

    // Takes over a reference the caller already owns (a creation's result).
    static ComPtr adopt(Interface* pointer) {
        ComPtr result;
        result.pointer_ = pointer;
        return result;
    }
    // Takes a reference of its own to an interface the caller keeps.
    static ComPtr share(Interface* pointer) {
        if (pointer)
            pointer->AddRef();
        return adopt(pointer);
    }

    void reset() {
        if (Interface* old = std::exchange(pointer_, nullptr))
            old->Release();
    }
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For out parameters: releases what is held and gives the slot to fill.
    Interface** put() {
        reset();
        return &pointer_;
    }

private:
    Interface* pointer_ = nullptr;
};
