#pragma once

// What the Windows registry holds for automation servers: which programmatic
// identifiers exist, their classes and how to create their objects, or which
// module serves them. Servers of this program are registered here as the
// program starts; tests put their own in place.

#include "platform/com/automation.h"

#include <functional>
#include <string>

namespace com {

struct ServerEntry {
    CLSID clsid{};
    // The contexts the server runs in: CLSCTX_INPROC_SERVER and/or CLSCTX_LOCAL_SERVER.
    DWORD context = CLSCTX_INPROC_SERVER;
    // Creates one new object and returns its interface riid with one reference.
    std::function<HRESULT(REFIID riid, void** object)> create;
    // Asked at every lookup: whether the server's program is installed now.
    // Empty means always.
    std::function<bool()> installed;
    // For a server in a module of its own, when create is empty: the module's file
    // name, found on the program's library search path and loaded at the first
    // lookup. A module that cannot be loaded counts as a server not installed.
    std::string module;
};

// Registers the server under the identifier (matched without regard to case),
// replacing what was there.
void registerServer(const std::wstring& progId, ServerEntry entry);
void unregisterServer(const std::wstring& progId);

} // namespace com
