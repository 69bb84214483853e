#pragma once

#include "platform/com/automation.h"

namespace spreadsheet {

// The class of "Excel.Application" as this program's Calc server provides it.
inline constexpr CLSID calcApplicationClsid = {
    0x3e8f2a61, 0x90c4, 0x4f1b, {0x8a, 0x5d, 0x27, 0xc6, 0x0e, 0x94, 0xb3, 0x7f}};

// The module that holds the server, loaded only when an object is first asked for.
inline constexpr const char* calcServerModule = "calcserver.so";

} // namespace spreadsheet
