/*
 * Runs one office on a given profile and follows it in two ways: by its process id, for its exit
 * status, and by the run's scan, for whatever it started. Success needs both the office and those
 * others to end in time.
 */
#include "scratchoffice.h"

#include "fileurl.h"
#include "officeenvironment.h"
#include "runprocesses.h"
#include "spawnoffice.h"

#include <cerrno>
#include <sys/wait.h>
#include <thread>

namespace spreadsheet {

ScratchOffice::ScratchOffice(std::vector<std::string> arguments, const std::string& profileDir,
                             const OfficeRun& run, const std::vector<std::string>& variables)
    : run_(run) {
    arguments.insert(arguments.begin() + 1, "-env:UserInstallation=" + fileUrl(profileDir));
    const ArgumentList argv(std::move(arguments));
    pid_ = spawnOffice(argv.get(), officeEnvironment(run_, variables).get());
    // A failed start counts as ended, which keeps waitpid from being called with -1, meaning any
    // child.
    ended_ = pid_ <= 0;
}

ScratchOffice::~ScratchOffice() {
    if (!ended_ || !runEnded(run_, std::chrono::milliseconds(0)))
        end();
}

void ScratchOffice::end() {
    endRun(run_);
    // Where endRun has reaped the office already, this fails at once and leaves status_ as it was.
    if (!ended_)
        waitpid(pid_, &status_, 0);
    ended_ = true;
}

bool ScratchOffice::running() {
    // Reaped already where the run's end was waited for.
    if (ended_)
        return false;
    const pid_t reaped = waitpid(pid_, &status_, WNOHANG);
    // ECHILD means the office was reaped elsewhere, as runEnded may do.
    ended_ = reaped == pid_ || (reaped < 0 && errno == ECHILD);
    return !ended_;
}

bool ScratchOffice::endsWell(std::chrono::seconds timeout) {
    if (pid_ <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            end();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both waits share one timeout: of 30 s, an office ending after 28 leaves 2 for the rest.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!runEnded(run_, left)) {
        endRun(run_);
        return false;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

} // namespace spreadsheet
