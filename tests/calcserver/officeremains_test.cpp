// What an office started for an export leaves once it has ended, whatever ended
// it, with the real LibreOffice: no process, nothing in the temporary folder, no
// socket. The office's sockets are found as the system lists them, by the
// descriptors the office holds.

#include "calcserver/calcoffice.h"
#include "calcserver/officeinstallation.h"

#include "eventually.h"
#include "ownofficefolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The paths of the sockets the process holds, from the system's list of the
// machine's local sockets.
std::set<std::string> socketsOf(pid_t pid) {
    std::set<std::string> inodes;
    std::error_code ignored;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored)) {
        const std::string target = fs::read_symlink(fd.path(), ignored).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    std::set<std::string> paths;
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    std::getline(sockets, line); // the heading
    while (std::getline(sockets, line)) {
        std::istringstream fields(line);
        std::string num, refCount, protocol, flags, type, state, inode, path;
        fields >> num >> refCount >> protocol >> flags >> type >> state >> inode >> path;
        if (inodes.count(inode) && !path.empty() && path[0] == '/')
            paths.insert(path);
    }
    return paths;
}

// The office's own process, the launcher's child (made by any of its threads).
pid_t officeProcessOf(pid_t launcher) {
    std::error_code ignored;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(launcher) + "/task", ignored)) {
        std::ifstream children(task.path() / "children");
        pid_t child = -1;
        if (children >> child)
            return child;
    }
    return -1;
}

pid_t parentOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("PPid:", 0) == 0)
            return std::stoi(line.substr(5));
    }
    return -1;
}

std::string joined(const std::set<std::string>& items) {
    std::string all;
    for (const std::string& item : items)
        all += " " + item;
    return all;
}

struct Ending {
    const char* name;
    // Ends the office or what watches it, given the office.
    std::function<void(const spreadsheet::CalcOffice&)> end;
    // Whether the program lets go of the office then: the office runs on while
    // the program holds it, unless it has ended itself.
    bool thenLetGo = false;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class OfficeRemains : public testing::TestWithParam<Ending> {
protected:
    OwnOfficeFolders folders;
};

} // namespace

TEST_P(OfficeRemains, NothingOnceTheOfficeHasEnded) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    // Headless, whatever display the tests run under.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    auto office = std::make_unique<spreadsheet::CalcOffice>(OFFICE_WATCH,
                                                            spreadsheet::officeLauncher(), true);
    std::set<std::string> sockets;
    ASSERT_TRUE(eventually([&] {
        sockets = socketsOf(officeProcessOf(office->process().pid()));
        return sockets.size() >= 2;
    })) << "the office listens on"
        << joined(sockets) << ", not on its pipe and its own";
    const fs::path run = office->process().run().root();

    GetParam().end(*office);

    if (GetParam().thenLetGo) {
        office.reset();
    } else {
        EXPECT_TRUE(office->process().waitForExit(std::chrono::seconds(10)))
            << "the office runs on 10 s later";
        // A request to the office that has gone fails; it does not end this process.
        EXPECT_ANY_THROW(office->addDocument());
    }
    EXPECT_TRUE(eventually([&] { return folders.processes().empty(); }))
        << folders.processes().size() << " processes left";
    for (const std::string& socket : sockets) {
        struct stat status {};
        EXPECT_TRUE(eventually([&] { return lstat(socket.c_str(), &status) != 0; }))
            << "the socket " << socket << " stays";
    }
    EXPECT_TRUE(eventually([&] { return fs::is_empty(folders.temporary()); }))
        << "the temporary folder holds" << folders.temporaryContents();
    EXPECT_TRUE(eventually([&] { return !fs::exists(run); })) << "the run " << run << " stays";
}

INSTANTIATE_TEST_SUITE_P(
    , OfficeRemains,
    testing::Values(Ending{"OfficeKilled",
                           [](const spreadsheet::CalcOffice& office) { office.process().kill(); }},
                    Ending{"OfficeProcessKilled",
                           [](const spreadsheet::CalcOffice& office) {
                               kill(officeProcessOf(office.process().pid()), SIGKILL);
                           }},
                    // Its guard sees it to its end in the watcher's place.
                    Ending{"WatcherKilled",
                           [](const spreadsheet::CalcOffice& office) {
                               kill(parentOf(office.process().pid()), SIGKILL);
                           },
                           true}),
    [](const auto& info) { return std::string(info.param.name); });
