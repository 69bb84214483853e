// Starting the office as its own detached process, with a stand-in launcher
// that reports what it was given.

#include "platform/spreadsheet/calcoffice.h"
#include "platform/spreadsheet/officeprocess.h"

#include "eventually.h"
#include "ownofficefolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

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
        // The process id keeps test programs running at the same time from sharing a report.
        report = std::filesystem::temp_directory_path() /
                 ("fakeoffice-" + std::to_string(getpid()) + ".report");
        // reportLines takes the file's existence as the sign that the office has run, so a
        // leftover would pass for this test's report.
        std::filesystem::remove(report);
        setenv("FAKE_OFFICE_REPORT", report.c_str(), 1);
        unsetenv("FAKE_OFFICE_STAY");
        unsetenv("FAKE_OFFICE_LINGERS");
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
        // "parent 1234" gives 1234, the text after the seven characters of the prefix. Callers
        // must check for -1 before they signal the result, since kill takes -1 as every process it
        // may reach.
        return parent.rfind("parent ", 0) == 0 ? std::stoi(parent.substr(7)) : -1;
    }

    OwnOfficeFolders folders; // declared first, so it goes last
    std::filesystem::path report;
};

} // namespace

TEST_F(OfficeStart, GivesTheOfficeAProfileAndAPipeOfItsOwnAndNothingOfOurs) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "with a display");
        // Both rounds use the same path, and the first round's report would be read as the
        // second's.
        std::filesystem::remove(report);
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, headless);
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
        // The bare "others" says that no descriptor above 2 was inherited; any such number would
        // follow on that line.
        for (const char* line : {"fd0 /dev/null", "fd1 /dev/null", "fd2 /dev/null", "others",
                                 "own group yes", "sigpipe default"})
            expected.emplace_back(line);
        // Its temporary files go with its profile.
        expected.push_back("tmpdir " + office.profileDir() + "/tmp");
        // The watcher's process id cannot be known beforehand, so the line is compared with itself
        // here and only has to differ from our id below.
        expected.push_back(lines.back()); // the parent, checked below
        EXPECT_EQ(lines, expected);
        EXPECT_NE(lines.back(), "parent " + std::to_string(getpid())) << "not our child";
        EXPECT_TRUE(std::filesystem::is_directory(office.profileDir()) || !office.running());

        EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
        // Polled, since the removal may come a little after the exit that waitForExit reports.
        EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(office.profileDir()); }))
            << "the profile is removed once the office has ended";
        // With WNOHANG, 0 would mean a child still running and a process id one just reaped; only
        // -1 with ECHILD means there is none.
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD) << "no child of ours is left, running or a zombie";
    }
}

TEST_F(OfficeStart, TheWatcherOutlivesAWriteToAnOfficeThatHasGone) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
    const pid_t watcher = watcherIn(reportLines());
    ASSERT_GT(watcher, 0);
    // SigIgn is a hexadecimal mask in which signal n has bit n - 1. SIGPIPE is 13 on Linux, so its
    // bit is 0x1000.
    std::ifstream status("/proc/" + std::to_string(watcher) + "/status");
    unsigned long long ignored = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigIgn:", 0) == 0)
            ignored = std::stoull(line.substr(7), nullptr, 16);
    }
    EXPECT_TRUE(ignored & (1ull << (SIGPIPE - 1)))
        << "a write to an office that has just ended would end its watcher";
    office.kill();
    EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
}

TEST_F(OfficeStart, KillEndsAnOfficeThatRunsOn) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
    // Only waits for the report, so that the office is known to be up before it is checked and
    // killed.
    reportLines();
    EXPECT_TRUE(office.running());
    // With no time to wait the call just looks, and gives false while the office runs.
    EXPECT_FALSE(office.waitForExit(std::chrono::milliseconds(0)));

    office.kill();

    EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(office.profileDir()); }));
}

TEST_F(OfficeStart, TheProfileGoesWithTheLastProcessOfTheOfficeNotWithItsLauncher) {
    // The launcher ends at once, but its child sleeps half a second, creates the profile folder if
    // it is missing, writes into it and then leaves the ".late" file.
    setenv("FAKE_OFFICE_LINGERS", "1", 1);
    const std::filesystem::path late = report.string() + ".late";
    std::string profile;
    {
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, true);
        reportLines();
        // Copied because the office object is gone when the folder is checked.
        profile = office.profileDir();
        EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20)));
    }
    // This wait has to come first. The child makes a removed profile again before it writes
    // ".late", so a profile removed too early would be back by now and the next check would fail.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(late); }))
        << "what the launcher left did not end";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(profile); }))
        << "the profile was removed before the office's last process had ended";
}

TEST_F(OfficeStart, AnOfficeLetGoThatNeverAnsweredIsEnded) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    std::string profile;
    pid_t pid = 0;
    {
        const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, false);
        reportLines();
        profile = office.profileDir();
        pid = office.pid();
        EXPECT_TRUE(office.running());
    }
    // Signal 0 delivers nothing and only asks whether the process exists; the call fails once it
    // is gone.
    EXPECT_TRUE(eventually([&] { return kill(pid, 0) != 0; })) << "the office runs on";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(profile); }));
}

// Whatever ends the watcher, an office that shows nothing does not outlive it:
// one without a display at once, one with a display once it is found to show
// nothing (the stand-in never answers).
class WatcherKilled : public OfficeStart, public testing::WithParamInterface<bool> {};

// The parameter is the headless flag, so the same steps run for both kinds of office.
TEST_P(WatcherKilled, EndsAnOfficeThatShowsNoDocumentAndRemovesItsProfile) {
    setenv("FAKE_OFFICE_STAY", "1", 1);
    const OfficeProcess office(OFFICE_WATCH, FAKE_OFFICE, GetParam());
    const pid_t watcher = watcherIn(reportLines());
    ASSERT_GT(watcher, 0);
    ASSERT_TRUE(office.running());

    // SIGKILL cannot be caught, so the watcher gets no chance to end the office or remove the
    // profile itself.
    ASSERT_EQ(kill(watcher, SIGKILL), 0);

    EXPECT_TRUE(office.waitForExit(std::chrono::seconds(20))) << "the office outlived its watcher";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(office.profileDir()); }))
        << "the profile " << office.profileDir() << " stays";
    EXPECT_TRUE(eventually([&] { return folders.processes().empty(); }))
        << "processes left: " << folders.processes().size();
}

INSTANTIATE_TEST_SUITE_P(, WatcherKilled, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Headless" : "WithADisplay");
});

TEST_F(OfficeStart, AnOfficeThatEndsBeforeAnsweringIsAnErrorNotAWait) {
    // The first launcher starts and ends at once, as FAKE_OFFICE_STAY is unset; the second path
    // does not exist. Both must give the same message.
    for (const char* launcher : {FAKE_OFFICE, "/nonexistent/oosplash"}) {
        SCOPED_TRACE(launcher);
        try {
            spreadsheet::CalcOffice office(OFFICE_WATCH, launcher, true);
            // Reached only if the constructor does not throw, which would otherwise let the test
            // pass unnoticed.
            ADD_FAILURE() << "the office was taken as started";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(),
                         "LibreOffice n'a pas pu être lancé : le programme s'est arrêté au "
                         "démarrage");
        }
    }
}
