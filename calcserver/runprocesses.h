#pragma once

#include "officerun.h"

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace spreadsheet {

// The processes of a run: every live process whose environment, as it was
// started, gives the run's temporary folder as TMPDIR. That is the office's
// launcher and the office, and whatever they start (a Java probe, a bus they
// start for themselves), in whichever process group.
std::vector<pid_t> processesOfRun(const OfficeRun& run);

// Waits at most timeout for the run's processes to end, reaping those that are
// ours to reap; true when none is left.
bool runEnded(const OfficeRun& run, std::chrono::milliseconds timeout);

// Ends whatever is left of the run's processes at once (stopped ones too) and
// waits for them to go.
void endRun(const OfficeRun& run);

} // namespace spreadsheet
