#pragma once

#include <sys/types.h>

namespace spreadsheet {

// Starts an office program (argv[0] its path) with the environment in a process
// group of its own, so that it can be ended as a whole, with nothing of ours open
// in it but the standard streams and SIGPIPE's default action. Returns its id, or -1 when it cannot
// be started.
pid_t spawnOffice(char* const* argv, char* const* envp);

} // namespace spreadsheet
