#pragma once

// An "Excel.Application" that notes every call made on it and on the objects it
// hands out in a journal (see recordedobject.h), and fails where a test says.
// Elsewhere than on Windows it lives in the automation stand-in's registry; on
// Windows it is a COM server of its own, registered with the system.

#include "behaviour.h"
#include "platform/com/automation.h"
#include "record.h"

#include <memory>
#include <string>
#include <vector>

namespace recording {

// Registered under "Excel.Application" for its lifetime. The objects it creates
// keep noting in its journal as long as the server exists.
class RecordingServer {
public:
    explicit RecordingServer(Behaviour behaviour = {});
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::vector<std::string> journal() const;
    Record record() const { return Record(journal()); }
    void clearJournal();
    // Takes "Excel.Application" out of the registry before the server ends.
    void unregister();

    struct Storage;

private:
    std::unique_ptr<Storage> storage_;
};

// The name under which the server's journal knows the object: the object is
// asked for a member that none has, and the journal notes who was asked.
std::string nameOf(IDispatch* object, const RecordingServer& server);

// The number of references an object holds now.
ULONG referencesOf(IDispatch* object);

} // namespace recording
