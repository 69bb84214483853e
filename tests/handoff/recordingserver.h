#pragma once

// An "Excel.Application" that records every call made on it and on the objects
// it hands out, keeps the cells it is given, and fails where a test says.

#include "platform/com/automation.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace recording {

struct Behaviour {
    // The creation of the application fails with this code (S_OK: it succeeds).
    HRESULT creationFailure = S_OK;
    // A member name that no object knows.
    std::wstring unknownMember;
    // From this "cells" call on (counted from 1 for each application), the call
    // fails with cellsFailure; with DISP_E_EXCEPTION the server gives
    // cellsDescription. 0: never.
    int failingCell = 0;
    HRESULT cellsFailure = S_OK;
    std::wstring cellsDescription;
};

// One application object and what was done to it.
struct Application {
    int number = 0;              // 1 for the first application created, 2 for the next...
    std::string name;            // "application1", "application2", ...
    IDispatch* object = nullptr; // for comparison only: never used once released
    IDispatch* workbook = nullptr;
    bool visible = false;
    int cellCalls = 0;
    // Texts received by "cells", in UTF-8, by (row, column).
    std::map<std::pair<int, int>, std::string> cells;
};

// Registers itself under "Excel.Application" for its lifetime.
class RecordingServer {
public:
    explicit RecordingServer(Behaviour behaviour = {});
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    struct State {
        Behaviour behaviour;
        // One line per lookup, call and final release, in order.
        std::vector<std::string> journal;
        std::vector<std::shared_ptr<Application>> applications;
        int objectsAlive = 0;
    };

    const std::vector<std::string>& journal() const { return state_->journal; }
    const std::vector<std::shared_ptr<Application>>& applications() const {
        return state_->applications;
    }
    // Objects handed out that still hold references.
    int objectsAlive() const { return state_->objectsAlive; }
    void clearJournal() { state_->journal.clear(); }

private:
    std::shared_ptr<State> state_;
};

// The number of references an object holds now.
ULONG referencesOf(IDispatch* object);

} // namespace recording
