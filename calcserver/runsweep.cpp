/*
 * Starts the watcher program for abandoned runs, and finds that program from the running
 * executable's real path, whatever the working directory.
 */
#include "runsweep.h"

#include "detachedprocess.h"
#include "officerun.h"

#include <filesystem>
#include <unistd.h>

namespace spreadsheet {

void startSweep(const std::string& watcher) {
    if (!watcher.empty() && runsLeftBehind())
        startDetached(watcher, {"sweep"});
}

std::string watcherBesideProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // With a server folder of "lib", /opt/bin/app gives /opt/bin/../lib/officewatch, returned as
    // /opt/lib/officewatch.
    const std::filesystem::path watcher =
        program.parent_path() / ".." / SCOPELUNE_SERVER_DIR / "officewatch";
    return access(watcher.c_str(), X_OK) == 0 ? watcher.lexically_normal().string() : "";
}

} // namespace spreadsheet
