#pragma once

#include <string>

namespace spreadsheet {

// Where a run was left behind (its program, watcher and guard all gone, see
// officerun.h), starts the watcher program as a sweep, detached: it sees each
// such run to its end (see sweepRunsLeftBehind). Done as the program starts,
// and as it lets go of an office whose watcher and guard have gone.
void startSweep(const std::string& watcher);

// The watcher program as installed beside the server's module, relative to the
// program (see calcserver/CMakeLists.txt); empty where it is not.
std::string watcherBesideProgram();

} // namespace spreadsheet
