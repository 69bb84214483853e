// Starting the office as its own detached process, with a stand-in launcher
// that reports what it was given.

#include "calcserver/calcoffice.h"
#include "calcserver/officeprocess.h"

#include "eventually.h"
#include "filecontent.h"
#include "ownofficefolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using spreadsheet::OfficeProcess;

namespace {

class OfficeStart : public testing::Test {
protected:
    void SetUp() override {
        report = std::filesystem::temp_directory_path() /
                 ("fakeoffice-" + std::to_string(getpid()) + ".report");
        std::filesystem::remove(report);
        setenv("FAKE_OFFICE_REPORT", report.c_str(), 1);
        // The variables belong to the whole test process; without this, one test's choice would
        // carry over into the next.
        unsetenv("FAKE_OFFICE_STAY");
        unsetenv("FAKE_OFFICE_LINGERS");
        unsetenv("FAKE_OFFICE_SETS_UP");
    }
    void TearDown() override {
        std::filesystem::remove(report);
        std::filesystem::remove(report.string() + ".late");
    }

    std::vector<std::string> reportLines() {
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(report); }));
        std::vector<std::string> lines;
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The stand-in's parent: the office's watcher.
    pid_t watcherIn(const std::vector<std::string>& lines) {
        const std::string& parent = lines.back();
        EXPECT_EQ(parent.rfind("parent ", 0), 0u) << parent;
        // "parent 4321" gives 4321; anything else gives -1, which callers can tell from a real
        // process id.
        return parent.rfind("parent ", 0) == 0 ? std::stoi(parent.substr(7)) : -1;
    }

    OwnOfficeFolders folders; // declared first, so it goes last
    std::filesystem::path report;
};

} // namespace

TEST_F(OfficeStart, GivesTheOfficeARunOfItsOwnAndNothingOfOurs) {
    // No session bus: the office must not start one of its own.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", folders.temporary().c_str(), 1);
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "with a display");
        // Otherwise the second round would find the first round's report and not wait for its own.
        std::filesystem::remove(report);
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, headless);
        const spreadsheet::OfficeRun& run = office.run();
        EXPECT_EQ(run.root().parent_path(), folders.cache() / "scopelune" / "runs");
        const std::vector<std::string> lines = reportLines();

        std::vector<std::string> expected{
            "arg -env:UserInstallation=file://" + office.profileDir(),
            "arg --accept=pipe,name=" + office.pipeName() + ";urp;",
            "arg --norestore",
            "arg --nologo",
            "arg --nodefault",
        };
        if (headless)
            expected.push_back("arg --headless");
        for (const char* line : {"fd0 /dev/null", "fd1 /dev/null", "fd2 /dev/null", "others",
                                 "own group yes", "sigpipe default"})
            expected.emplace_back(line);
        // Its files go into its run.
        expected.push_back("TMPDIR " + run.temporary().string());
        expected.push_back("XDG_CONFIG_HOME " + run.configuration().string());
        expected.push_back("JAVA_TOOL_OPTIONS -XX:-UsePerfData -Djava.io.tmpdir=" +
                           run.temporary().string());
        expected.push_back("DBUS_SESSION_BUS_ADDRESS disabled:");
        expected.push_back(lines.back()); // the parent, checked below
        EXPECT_EQ(lines, expected);
        EXPECT_NE(lines.back(), "parent " + std::to_string(getpid())) << "not our child";
        EXPECT_TRUE(std::filesystem::is_directory(office.profileDir()) || !office.running());

        EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
        EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(run.root()); }))
            << "the run is removed once the office has ended";
        // With WNOHANG, waitpid gives 0 for a child still running and its id for a zombie; only
        // with no child at all does it fail with ECHILD.
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD) << "no child of ours is left, running or a zombie";
    }
}

TEST_F(OfficeStart, KeepsTheDesktopsSessionBus) {
    // Nothing listens at this path: only the passing on of the value is tested.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
    const std::vector<std::string> lines = reportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "DBUS_SESSION_BUS_ADDRESS unix:path=/nonexistent/bus"),
              lines.end());
    EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
}

TEST_F(OfficeStart, TheWatcherOutlivesAWriteToAnOfficeThatHasGone) {
    // The office has to stay, so that its watcher is still there to be read in /proc.
    setenv("FAKE_OFFICE_STAY", "1", 1);
    const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
    const pid_t watcher = watcherIn(reportLines());
    ASSERT_GT(watcher, 0);
    std::ifstream status("/proc/" + std::to_string(watcher) + "/status");
    unsigned long long ignored = 0;
    for (std::string line; std::getline(status, line);) {
        // The mask is hexadecimal, with signal n at bit n - 1: SIGPIPE, 13 on Linux, is bit 12, or
        // 0x1000. stoull skips the tab after the colon.
        if (line.rfind("SigIgn:", 0) == 0)
            ignored = std::stoull(line.substr(7), nullptr, 16);
    }
    // Only the watcher ignores the signal; the office itself must start with the default, as the
    // first test checks.
    EXPECT_TRUE(ignored & (1ull << (SIGPIPE - 1)))
        << "a write to an office that has just ended would end its watcher";
    office.kill();
    EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
}

TEST_F(OfficeStart, KillEndsAnOfficeThatRunsOn) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
    // Waits for the report, so that the kill meets an office that is fully started.
    reportLines();
    EXPECT_TRUE(office.running());
    // A wait of zero only looks, and must not take a running office for an ended one.
    EXPECT_FALSE(office.waitForExit(std::chrono::milliseconds(0)));

    office.kill();

    EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(office.profileDir()); }));
}

TEST_F(OfficeStart, TheProfileGoesWithTheLastProcessOfTheOfficeNotWithItsLauncher) {
    // The launcher ends at once but leaves a process that sleeps half a second, writes into the
    // profile and then creates the ".late" file.
    setenv("FAKE_OFFICE_LINGERS", "1", 1);
    const std::filesystem::path late = report.string() + ".late";
    std::string profile;
    {
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
        reportLines();
        profile = office.profileDir();
        EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
    }
    // Wait for the late writer first. It makes the profile folder anew if it is missing, so a
    // profile removed too early would come back and still be there for the next check.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(late); }))
        << "what the launcher left did not end";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(profile); }))
        << "the profile was removed before the office's last process had ended";
}

TEST_F(OfficeStart, WhatTheOfficeLeftRunningIsEndedWithIt) {
    // Here the process left behind never ends by itself, so it has to be ended before the run can
    // go.
    setenv("FAKE_OFFICE_LINGERS", "stay", 1);
    std::filesystem::path run;
    {
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
        reportLines();
        run = office.run().root();
        EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
    }
    EXPECT_TRUE(eventually([&] { return folders.processes().empty(); }))
        << "what the launcher left runs on";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(run); }));
}

TEST_F(OfficeStart, AnOfficeLetGoThatNeverAnsweredIsEnded) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    std::string profile;
    pid_t pid = 0;
    {
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, false);
        reportLines();
        profile = office.profileDir();
        // Taken while the object lives, for use after it has gone.
        pid = office.pid();
        EXPECT_TRUE(office.running());
    }
    // Signal 0 delivers nothing and only asks whether the process exists. A zombie still counts,
    // so this waits until the office has been reaped as well.
    EXPECT_TRUE(eventually([&] { return kill(pid, 0) != 0; })) << "the office runs on";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(profile); }));
}

namespace {

// The children of a process, made by any of its threads.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    // With an error code, a process that has already gone gives an empty list instead of an
    // exception.
    std::error_code ignored;
    // Each thread's "children" file names only the children that thread made, hence the walk over
    // all tasks.
    for (const auto& task : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(parent) + "/task", ignored)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child; list >> child;)
            children.push_back(child);
    }
    return children;
}

// The watcher's guard: its child that is no office.
pid_t guardOf(pid_t watcher, pid_t office) {
    // Relies on the office being a direct child of the watcher; gives -1 if there is no other
    // child.
    for (const pid_t child : childrenOf(watcher)) {
        if (child != office)
            return child;
    }
    return -1;
}

// Ended, even if not yet reaped.
bool gone(pid_t pid) {
    // A zombie keeps its entry in /proc, but its command line reads as empty; kill(pid, 0) would
    // still find it.
    return fileContent("/proc/" + std::to_string(pid) + "/cmdline").empty();
}

// What ends the watcher, or it and its guard, given both.
struct WatcherEnding {
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(pid_t watcher, pid_t guard)> end;
    // Whether the guard must end too. False is checked as well: the guard then has to be still
    // there, even after a SIGTERM of its own.
    bool guardEnds = false;
};

// googletest finds this by its parameter type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const WatcherEnding& ending, std::ostream* out) {
    *out << ending.name;
}

// Keeps the fixture's set-up and adds the way the watcher is ended as the parameter.
class WatcherEnded : public OfficeStart, public testing::WithParamInterface<WatcherEnding> {};

} // namespace

// Whatever ends the watcher, or it and its guard, the office runs on while the
// program holds it, and once the program lets go an office that shows nothing
// (the stand-in answers no request) ends and its run goes.
TEST_P(WatcherEnded, TheOfficeEndsOnceTheProgramLetsGo) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    std::filesystem::path run;
    pid_t pid = 0;
    {
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, false);
        const pid_t watcher = watcherIn(reportLines());
        // Stops here on -1: handed to kill, that would mean every process the user may signal.
        ASSERT_GT(watcher, 0);
        // Looked up before anything is ended: once the watcher is dead its children pass to
        // another parent, and the guard could not be found through it.
        const pid_t guard = guardOf(watcher, office.pid());
        ASSERT_GT(guard, 0) << "the watcher has no guard";
        run = office.run().root();
        pid = office.pid();

        GetParam().end(watcher, guard);

        // The signal takes effect in its own time, so the checks on the guard and the office wait
        // until the watcher has really ended.
        ASSERT_TRUE(eventually([&] { return gone(watcher); })) << "the watcher did not end";
        if (GetParam().guardEnds) {
            ASSERT_TRUE(eventually([&] { return gone(guard); })) << "the guard did not end";
        } else {
            EXPECT_FALSE(gone(guard)) << "the guard went with the watcher";
        }
        // Has to be checked inside the block, since leaving it is what lets the office go.
        EXPECT_TRUE(office.running()) << "the office ended while the program held it";
    }
    EXPECT_TRUE(eventually([&] { return gone(pid); })) << "the office runs on";
    EXPECT_TRUE(eventually([&] { return folders.processes().empty(); }))
        << folders.processes().size() << " processes left";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(run); }))
        << "the run " << run << " stays";
}

// With the empty prefix the tests are called, for instance,
// WatcherEnded.TheOfficeEndsOnceTheProgramLetsGo/BothKilled.
INSTANTIATE_TEST_SUITE_P(
    , WatcherEnded,
    testing::Values(
        WatcherEnding{"WatcherKilled", [](pid_t watcher, pid_t) { kill(watcher, SIGKILL); }},
        // As a signal to the group of the watcher's session would: not to its guard.
        WatcherEnding{"WatchersGroupKilled", [](pid_t watcher, pid_t) { kill(-watcher, SIGKILL); }},
        // As at the end of a session, or "pkill officewatch".
        WatcherEnding{"BothTerminated",
                      [](pid_t watcher, pid_t guard) {
                          kill(guard, SIGTERM);
                          kill(watcher, SIGTERM);
                      }},
        // Nothing of the run is left but the program: as it lets go, it has the
        // run swept.
        WatcherEnding{"BothKilled",
                      [](pid_t watcher, pid_t guard) {
                          // The guard goes first; the other way round it could still act on the
                          // watcher's end.
                          kill(guard, SIGKILL);
                          kill(watcher, SIGKILL);
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// The watcher killed while an office of its own makes the first template, before
// the user's office has started: neither it nor the half-made template stays.
TEST_F(OfficeStart, AWatcherKilledWhileATemplateIsMadeLeavesNothing) {
    const std::filesystem::path program = folders.temporary() / "program";
    std::filesystem::create_directories(program);
    std::ofstream(program / "versionrc") << "[Version]\nbuildid=fake\n";
    std::ofstream(program / "soffice.bin") << "";
    std::filesystem::create_symlink(FAKE_OFFICE, program / "oosplash");
    // Together these hold the moment to be tested: the office creates the profile's "user" folder,
    // so there is something half made, and then stays instead of finishing.
    setenv("FAKE_OFFICE_SETS_UP", "1", 1);
    setenv("FAKE_OFFICE_STAY", "1", 1);
    // The start runs in a child, which leaves this process free to kill the watcher while the
    // constructor is still at work.
    const pid_t starter = fork();
    if (starter == 0) {
        try {
            const OfficeProcess office(OFFICE_WATCH, (program / "oosplash").string(), true);
        } catch (...) {
        }
        // Leaves without running destructors or the rest of the test program. The child has a copy
        // of the fixture, whose clean-up would remove the files the parent is still using.
        // Exceptions are swallowed above for the same reason.
        _exit(0);
    }
    const std::vector<std::string> lines = reportLines();
    // This argument tells the office that makes a template from the user's own, so the kill is
    // known to come at the right stage.
    ASSERT_NE(std::find(lines.begin(), lines.end(), "arg --terminate_after_init"), lines.end())
        << "no office making the first template";
    ASSERT_EQ(kill(watcherIn(lines), SIGKILL), 0);

    int status = 0;
    // Returns once the constructor in the child has returned or thrown, so a start that hung after
    // the kill would show here.
    EXPECT_EQ(waitpid(starter, &status, 0), starter);
    EXPECT_TRUE(eventually([&] { return folders.processes().empty(); }))
        << "the template's office runs on";
    const std::filesystem::path cache = folders.cache() / "scopelune";
    // Either no "runs" folder or an empty one will do; existence is tested first because is_empty
    // throws on a missing path.
    EXPECT_TRUE(eventually([&] {
        return !std::filesystem::exists(cache / "runs") ||
               std::filesystem::is_empty(cache / "runs");
    })) << "the run stays";
    // "runs" is the only entry allowed in the cache, so a template fails the test under whatever
    // name it was left.
    for (const auto& entry : std::filesystem::directory_iterator(cache))
        EXPECT_EQ(entry.path().filename(), "runs") << "a template was left";
}

TEST_F(OfficeStart, AnOfficeThatEndsBeforeAnsweringIsAnErrorNotAWait) {
    // One launcher starts and ends at once without answering, the other cannot be started at all;
    // both must end in the same message.
    for (const char* launcher : {FAKE_OFFICE, "/nonexistent/oosplash"}) {
        SCOPED_TRACE(launcher);
        try {
            spreadsheet::CalcOffice office(OFFICE_WATCH, launcher, true);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "the office was taken as started";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(),
                         "LibreOffice n'a pas pu être lancé : le programme s'est arrêté au "
                         "démarrage");
        }
    }
}
