#pragma once

#include "platform/com/automation.h"

// A program-wide automation reference, as the late-binding variant of the
// window toolkit holds it: empty, or exactly one counted reference to a dispatch
// interface. Storing a new object releases the reference held before.
class OleVariant {
public:
    OleVariant() = default;
    ~OleVariant();
    OleVariant(const OleVariant&) = delete;
    OleVariant& operator=(const OleVariant&) = delete;

    // Takes a reference of its own to object (nullptr empties the variable).
    OleVariant& operator=(IDispatch* object);
    // Releases the reference, if any; an empty variable stays empty.
    void Clear();

    IDispatch* dispatch() const { return object_; }
    bool isEmpty() const { return object_ == nullptr; }

private:
    IDispatch* object_ = nullptr;
};
