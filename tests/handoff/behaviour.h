#pragma once

#include "platform/com/automation.h"

#include <string>

namespace recording {

// Where a recording server departs from a spreadsheet that does what it is asked.
struct Behaviour {
    // The creation of an application fails with this code (S_OK: it succeeds).
    HRESULT creationFailure = S_OK;
    // A member name that no object knows.
    std::wstring unknownMember;
    // From the failingCall-th call of failingMember on one application (counted
    // from 1) on, every call of that member fails with failure; with
    // DISP_E_EXCEPTION the server gives description. failingCall 0: never.
    std::wstring failingMember;
    int failingCall = 0;
    HRESULT failure = S_OK;
    std::wstring description;
};

} // namespace recording
