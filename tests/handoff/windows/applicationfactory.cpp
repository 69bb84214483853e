/*
 * Serves COM's requests for new applications. CreateInstance reads the record path from the
 * environment, finds or makes the state kept for that path, and passes it to createApplication, so
 * applications of one record share one state.
 */
#include "applicationfactory.h"

#include "recordedobject.h"
#include "recordfile.h"
#include "serversettings.h"

#include <map>
#include <memory>
#include <string>

namespace recording {
namespace {

std::shared_ptr<ServerState> stateFor(const std::wstring& record) {
    // Kept to the end, as the module is never unloaded.
    static std::map<std::wstring, std::shared_ptr<ServerState>> states;
    // A new path inserts a null pointer, filled just below. The behaviour is therefore read once
    // per record, and later changes to the environment do not reach an existing state.
    std::shared_ptr<ServerState>& state = states[record];
    if (!state) {
        state = std::make_shared<ServerState>();
        state->behaviour = behaviourFromEnvironment();
        // The path is captured by value because the callback outlives this call; with an empty
        // path, lines are dropped.
        state->note = [record](const std::string& line) {
            if (!record.empty())
                appendToRecord(record, line);
        };
    }
    return state;
}

} // namespace

HRESULT STDMETHODCALLTYPE ApplicationFactory::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ApplicationFactory::CreateInstance(IUnknown* outer, REFIID riid,
                                                             void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // COM aggregation is refused, after the result pointer has been cleared.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return createApplication(stateFor(recordFromEnvironment()), riid, object);
}

ApplicationFactory& applicationFactory() {
    static ApplicationFactory factory;
    return factory;
}

} // namespace recording
