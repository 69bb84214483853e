// officewatch watch CHANNEL-FD headless|shown RUN-DIR OFFICE-PROGRAM ARGUMENTS...
//   Started by the spreadsheet server, detached from the program; see officewatch.h.
// officewatch sweep
//   Sees every run left behind to its end, each in a process of its own; see runsweep.h.

#include "descriptors.h"
#include "officewatch.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

int sweep() {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2 && null >= 0; ++fd)
        dup2(null, fd);
    spreadsheet::closeRange(3, ~0u);
    // Claimed before any thread is made: each run's process speaks UNO alone.
    const std::vector<spreadsheet::ClaimedRun> runs = spreadsheet::claimRunsLeftBehind();
    for (const spreadsheet::ClaimedRun& claimed : runs) {
        if (fork() == 0) {
            setsid();
            for (const spreadsheet::ClaimedRun& other : runs) {
                if (other.lock != claimed.lock)
                    close(other.lock);
            }
            std::error_code error;
            spreadsheet::endOfficeOfRun(claimed.run,
                                        std::filesystem::exists(claimed.run.headlessMark(), error));
            std::filesystem::remove_all(claimed.run.root(), error);
            _exit(0);
        }
        close(claimed.lock);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "sweep") == 0)
        return sweep();
    if (argc < 7 || std::strcmp(argv[1], "watch") != 0)
        return 2;
    spreadsheet::OfficeWatch watch(std::atoi(argv[2]), std::strcmp(argv[3], "headless") == 0,
                                   spreadsheet::OfficeRun(argv[4]));
    return watch.run(argv + 5);
}
