#pragma once

#include <sys/types.h>

#include <chrono>

namespace spreadsheet {

// An office runs as a process group of its own, its launcher at the head. The
// launcher may end a moment before the office itself, which may still be writing
// its profile then: the profile goes only once the whole group has.

// Waits at most timeout for every process of the group to end, reaping those
// that are ours to reap; true when none is left.
bool groupEnded(pid_t group, std::chrono::milliseconds timeout);

// Ends whatever is left of the group at once and waits for it to go.
void endGroup(pid_t group);

} // namespace spreadsheet
