#pragma once

#include "platform/com/automation.h"

#include <functional>
#include <string>

namespace com {

using Creator = std::function<HRESULT(REFIID riid, void** object)>;

// Loads an in-process server's module, as COM loads a registered server's
// library, and gives what creates objects of the class through the module's
// DllGetClassObject. Empty when the module cannot be found or loaded, or has no
// such entry. A loaded module stays for the life of the process.
Creator loadServerModule(const std::string& file, const CLSID& clsid);

} // namespace com
