#include "spawnoffice.h"

#include "descriptors.h"

#include <signal.h>
#include <unistd.h>

namespace spreadsheet {

pid_t spawnOffice(char* const* argv, char* const* envp) {
    const pid_t office = fork();
    if (office == 0) {
        setpgid(0, 0);
        closeRange(3, ~0u);
        // Ignored by the watcher, but not for the office.
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv, envp);
        _exit(127);
    }
    return office;
}

} // namespace spreadsheet
