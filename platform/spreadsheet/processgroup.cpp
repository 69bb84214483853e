/*
 * Polls a process group every 10 ms until signal 0 finds no member or the deadline passes; killing
 * a group ends in the same wait.
 */
#include "processgroup.h"

#include <cerrno>
#include <signal.h>
#include <sys/wait.h>
#include <thread>

namespace spreadsheet {
namespace {

constexpr auto killTimeout = std::chrono::seconds(10);

} // namespace

bool groupEnded(pid_t group, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Zombies still count as members, so our dead children are reaped before the test.
        while (waitpid(-group, nullptr, WNOHANG) > 0) {
        }
        if (kill(-group, 0) != 0 && errno == ESRCH)
            return true;
        // Checked last, so a zero timeout still tests once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void endGroup(pid_t group) {
    kill(-group, SIGKILL);
    groupEnded(group, killTimeout);
}

} // namespace spreadsheet
