#pragma once

#include "platform/com/automation.h"

#include <utility>

// Owns one counted reference to a COM interface and releases it when it goes.
template <typename Interface> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }

    void reset() {
        if (Interface* old = std::exchange(pointer_, nullptr))
            old->Release();
    }
    Interface* get() const { return pointer_; }
    // For out parameters: releases what is held and gives the slot to fill.
    Interface** put() {
        reset();
        return &pointer_;
    }

private:
    Interface* pointer_ = nullptr;
};
