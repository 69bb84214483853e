/*
 * Starts an office on a given profile, polls for its end and kills what is left. The launcher's
 * pid doubles as the id of its group. running() reaps the launcher and keeps its exit status;
 * endsWell() turns to the group only afterwards, since that wait discards the statuses it reaps.
 */
#include "scratchoffice.h"

#include "fileurl.h"
#include "officeenvironment.h"
#include "processgroup.h"
#include "spawnoffice.h"

#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace spreadsheet {

ScratchOffice::ScratchOffice(std::vector<std::string> arguments, const std::string& profileDir,
                             const std::vector<std::string>& variables)
    : temporary_(profileDir + "/tmp"), guard_([](pid_t group) { kill(-group, SIGKILL); }) {
    arguments.insert(arguments.begin() + 1, "-env:UserInstallation=" + fileUrl(profileDir));
    const ArgumentList argv(std::move(arguments));
    std::vector<std::string> environment = variables;
    environment.push_back("TMPDIR=" + temporary_);
    mkdir(temporary_.c_str(), 0700);
    pid_ = spawnOffice(argv.get(), officeEnvironment(environment).get());
    ended_ = pid_ <= 0;
    if (!ended_)
        guard_.guard(pid_);
}

// ended_ may speak of the launcher alone, hence the look at the group. After a failed start it is
// set and pid_ is not positive, so no signal goes to a wrong id. guard_ is released only after
// this body has run.
ScratchOffice::~ScratchOffice() {
    if (!ended_ || (pid_ > 0 && !groupEnded(pid_, std::chrono::milliseconds(0))))
        end();
    std::error_code ignored;
    std::filesystem::remove_all(temporary_, ignored);
}

void ScratchOffice::end() {
    endGroup(pid_);
    ended_ = true;
}

bool ScratchOffice::running() {
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_)
        ended_ = true;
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
    // What the launcher leaves behind gets the rest of the time: if it ends after 58 of 60
    // seconds, the group has 2 more.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!groupEnded(pid_, left)) {
        endGroup(pid_);
        return false;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

} // namespace spreadsheet
