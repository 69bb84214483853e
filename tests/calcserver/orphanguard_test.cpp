// A guard over a process group acts once the process that made it has gone
// without releasing it, and only then.

#include "calcserver/orphanguard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Ending { Released, Killed, ExitedWithoutReleasing };

struct Case {
    const char* name;
    Ending ending;
    bool groupEnds;
};

class OrphanGuardEnds : public testing::TestWithParam<Case> {};

// A process group of our own that waits to be ended.
pid_t startGroup() {
    const pid_t leader = fork();
    if (leader == 0) {
        setpgid(0, 0);
        for (;;)
            pause();
    }
    setpgid(leader, leader);
    return leader;
}

// Whether the group's leader, our child, has ended; reaps it.
bool ended(pid_t leader, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (waitpid(leader, nullptr, WNOHANG) == leader)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace

TEST_P(OrphanGuardEnds, TheGroupOnlyWhenItsMakerWentWithoutAWord) {
    const Case& c = GetParam();
    const pid_t group = startGroup();
    ASSERT_GT(group, 0);
    const pid_t maker = fork();
    if (maker == 0) {
        spreadsheet::OrphanGuard guard([](pid_t guarded) { kill(-guarded, SIGKILL); });
        guard.guard(group);
        if (c.ending == Ending::Released)
            guard.release();
        else if (c.ending == Ending::Killed)
            raise(SIGKILL);
        _exit(0);
    }
    ASSERT_GT(maker, 0);
    int status = 0;
    ASSERT_EQ(waitpid(maker, &status, 0), maker);

    // A released guard has ended before release returns: nothing is left to act.
    EXPECT_EQ(ended(group, std::chrono::seconds(c.groupEnds ? 20 : 0)), c.groupEnds);
    kill(-group, SIGKILL);
    waitpid(group, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , OrphanGuardEnds,
    testing::Values(Case{"Released", Ending::Released, false}, Case{"Killed", Ending::Killed, true},
                    Case{"ExitedWithoutReleasing", Ending::ExitedWithoutReleasing, true}),
    [](const auto& info) { return std::string(info.param.name); });
