#include "scratchoffice.h"

#include "officeenvironment.h"
#include "processgroup.h"
#include "spawnoffice.h"

#include <sys/wait.h>
#include <thread>

namespace spreadsheet {

ScratchOffice::ScratchOffice(std::vector<std::string> arguments,
                             const std::vector<std::string>& variables) {
    const ArgumentList argv(std::move(arguments));
    pid_ = spawnOffice(argv.get(), officeEnvironment(variables).get());
    ended_ = pid_ <= 0;
}

ScratchOffice::~ScratchOffice() {
    if (!ended_)
        end();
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
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!groupEnded(pid_, left)) {
        endGroup(pid_);
        return false;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

} // namespace spreadsheet
