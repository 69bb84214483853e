#pragma once

#include "platform/com/automation.h"

namespace recording {

// The class of the recording server, {5C0BE1A7-3F10-4D2E-9A11-000000000001}.
inline constexpr CLSID recordingClsid = {
    0x5c0be1a7, 0x3f10, 0x4d2e, {0x9a, 0x11, 0, 0, 0, 0, 0, 0x01}};

} // namespace recording
