/*
 * Keeps one process-wide map from lower-cased identifier to server entry, with a mutex held during
 * every access. A lookup can change the entry it finds, because a module's creator is stored there
 * once loaded. Callers receive copies, which stay usable after the lock is released.
 */
#include "platform/com/serverregistry.h"
#include "platform/com/serverlookup.h"
#include "platform/com/servermodule.h"

#include <cwctype>
#include <map>
#include <mutex>

namespace com {
namespace {

std::wstring keyOf(std::wstring_view progId) {
    std::wstring key(progId);
    for (wchar_t& c : key)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return key;
}

struct Registry {
    std::mutex mutex;
    std::map<std::wstring, ServerEntry> servers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Whether the server can create objects now; loads its module the first time.
bool isInstalled(ServerEntry& entry) {
    // Asked before any loading, so the module of an absent program is left alone. The registry's
    // mutex is held here, so this callback must not call back into the registry.
    if (entry.installed && !entry.installed())
        return false;
    if (!entry.create && !entry.module.empty())
        entry.create = loadServerModule(entry.module, entry.clsid);
    // An entry with neither creator nor module still resolves by identifier, but CoCreateInstance
    // refuses it with REGDB_E_CLASSNOTREG.
    return entry.create || entry.module.empty();
}

} // namespace

void registerServer(const std::wstring& progId, ServerEntry entry) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.servers[keyOf(progId)] = std::move(entry);
}

void unregisterServer(const std::wstring& progId) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.servers.erase(keyOf(progId));
}

std::optional<ServerEntry> installedServer(std::wstring_view progId) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.servers.find(keyOf(progId));
    if (found == r.servers.end() || !isInstalled(found->second))
        return std::nullopt;
    return found->second;
}

std::optional<ServerEntry> installedServer(const CLSID& clsid) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [progId, entry] : r.servers) {
        // An entry that is not installed does not end the search; another identifier with the same
        // class may still answer.
        if (entry.clsid == clsid && isInstalled(entry))
            return entry;
    }
    return std::nullopt;
}

} // namespace com
