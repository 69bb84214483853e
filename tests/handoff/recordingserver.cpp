/*
 * Registers a class factory under the Excel name and collects what its objects report. The
 * constructor ties one ServerState to the factory, so applications are numbered from 1 for each
 * server.
 */
#include "recordingserver.h"

#include "platform/com/serverregistry.h"
#include "recordedobject.h"
#include "recordingclsid.h"

namespace recording {

// The journal is kept in memory, shared with the objects the server creates.
struct RecordingServer::Storage {
    std::shared_ptr<std::vector<std::string>> journal =
        std::make_shared<std::vector<std::string>>();
};

RecordingServer::RecordingServer(Behaviour behaviour) : storage_(std::make_unique<Storage>()) {
    auto state = std::make_shared<ServerState>();
    state->behaviour = std::move(behaviour);
    // Holds the journal itself and not the server, so an object still referenced after the
    // server's end can note its release.
    state->note = [journal = storage_->journal](const std::string& line) {
        journal->push_back(line);
    };
    com::ServerEntry entry;
    entry.clsid = recordingClsid;
    entry.context = CLSCTX_INPROC_SERVER;
    entry.create = [state](REFIID riid, void** object) {
        return createApplication(state, riid, object);
    };
    com::registerServer(L"Excel.Application", std::move(entry));
}

RecordingServer::~RecordingServer() {
    unregister();
}

std::vector<std::string> RecordingServer::journal() const {
    // Returns a copy, which later calls on the objects do not change.
    return *storage_->journal;
}

void RecordingServer::clearJournal() {
    storage_->journal->clear();
}

void RecordingServer::unregister() {
    com::unregisterServer(L"Excel.Application");
}

} // namespace recording
