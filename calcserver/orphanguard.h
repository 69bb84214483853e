#pragma once

#include <sys/types.h>

#include <functional>

namespace spreadsheet {

// A process of its own, in a process group of its own, that stands in for this
// one once it has gone without a word: killed, crashed, ended by the system for
// want of memory. It takes no notice of SIGTERM. It is told the id of what it
// guards (an office's launcher); when this process ends without releasing it,
// it runs the action on that id, or on -1 when none was named yet. It notices
// through a socket whose other end only this process holds, which closes
// whatever ends the process, where a parent-death signal would fire with the
// death of the one thread that made it.
//
// The guard is a copy of this process made by fork, with its descriptors: an
// action that does more than async-signal-safe calls must be set before this
// process starts threads.
class OrphanGuard {
public:
    explicit OrphanGuard(std::function<void(pid_t)> onOrphaned);
    ~OrphanGuard();
    OrphanGuard(const OrphanGuard&) = delete;
    OrphanGuard& operator=(const OrphanGuard&) = delete;

    // Names what is guarded; only the first call counts.
    void guard(pid_t id);
    // Ends the guard without its action and waits for it.
    void release();

private:
    pid_t guardPid_ = -1;
    int holding_ = -1; // our end of the guard's socket
    bool told_ = false;
};

} // namespace spreadsheet
