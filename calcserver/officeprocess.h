#pragma once

#include "officerun.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace spreadsheet {

// The failure to start an office, with the reason in French.
std::runtime_error officeStartFailure(const std::string& reason);

// A LibreOffice process started for one automation object: a run of its own
// (see officerun.h), with a profile of its own (so it never joins an office the
// user already runs), listening on a pipe of its own, its output going nowhere.
// It is started and watched by a detached watcher (see officewatch.h). While
// this object lives it holds the office and its run; once it goes (or the
// program ends) the office ends too, unless it shows a document, and then it
// ends when the user has closed its documents.
class OfficeProcess {
public:
    // Starts the program (the office's oosplash) with the office's arguments
    // through the watcher program; throws std::runtime_error with a French
    // message when the process cannot be started.
    OfficeProcess(const std::string& watcher, const std::string& program, bool headless);
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // The name of the pipe on which the office accepts UNO connections.
    std::string pipeName() const { return run_->run().pipeName(); }
    std::string profileDir() const { return run_->run().profile().string(); }
    const OfficeRun& run() const { return run_->run(); }
    pid_t pid() const { return pid_; }

    bool running() const;
    // Waits at most timeout for the office to end; true when it has ended.
    bool waitForExit(std::chrono::milliseconds timeout) const;
    // Ends the office's processes at once.
    void kill() const;

private:
    std::string watcher_;
    std::optional<HeldRun> run_;
    pid_t pid_ = -1;
    int exitWatch_ = -1; // a pidfd: readable once the office has ended
    int holding_ = -1;   // our end of the watcher's channel: closed, it releases the office
};

} // namespace spreadsheet
