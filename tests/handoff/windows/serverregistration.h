#pragma once

#include <windows.h>

#include <string>

namespace recording {

// Registers the module at path as the in-process server of "Excel.Application"
// for the current user. Where COM reads no per-user classes (wine), the same
// entries go to the machine's classes as well.
HRESULT registerServer(const std::wstring& path);
// Takes out the entries of this server, and "Excel.Application" wherever it
// names this server's class: another spreadsheet's registration stays.
HRESULT unregisterServer();

} // namespace recording
