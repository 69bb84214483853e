/*
 * Keeps one counted IDispatch reference through assignment and clearing.
 */
#include "platform/com/olevariant.h"

#include <utility>

OleVariant::~OleVariant() {
    Clear();
}

OleVariant& OleVariant::operator=(IDispatch* object) {
    // Counted before Clear, so storing the object already held cannot destroy it.
    if (object)
        object->AddRef();
    Clear();
    object_ = object;
    return *this;
}

void OleVariant::Clear() {
    if (IDispatch* old = std::exchange(object_, nullptr))
        old->Release();
}
