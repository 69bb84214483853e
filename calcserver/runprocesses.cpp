/*
 * Finds a run's processes by scanning /proc for the TMPDIR they were started with, so no list of
 * ids is kept and what the office started itself is found too. Waiting repeats the scan and reaps
 * children that dropped out of it; ending kills what a scan finds, then waits the same way.
 */
#include "runprocesses.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace spreadsheet {
namespace {

constexpr auto lookAgain = std::chrono::milliseconds(10);
constexpr auto killTimeout = std::chrono::seconds(10);

// The environment the process was started with, each variable ended by '\0';
// empty for a process that has ended, even a zombie.
std::string environmentOf(const char* pid) {
    const std::string path = std::string("/proc/") + pid + "/environ";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string environment;
    char buffer[8192];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            environment.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return environment;
}

// Reaps those of the processes that are this process's children and have ended.
void reap(const std::vector<pid_t>& ended) {
    for (const pid_t pid : ended)
        waitpid(pid, nullptr, WNOHANG);
}

} // namespace

std::vector<pid_t> processesOfRun(const OfficeRun& run) {
    // The closing '\0' makes the whole value match: a run in /tmp/a does not claim a process whose
    // TMPDIR is /tmp/ab.
    const std::string marker = "TMPDIR=" + run.temporary().string() + '\0';
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Names such as "self" give 0 and are passed over. This process is left out, as endRun
        // would otherwise kill its own caller.
        if (pid <= 0 || *end != '\0' || pid == getpid())
            continue;
        // The '\0' put in front lets the first variable match too, while one merely ending in
        // TMPDIR does not.
        const std::string environment = '\0' + environmentOf(entry->d_name);
        if (environment.find('\0' + marker) != std::string::npos)
            found.push_back(static_cast<pid_t>(pid));
    }
    closedir(proc);
    return found;
}

bool runEnded(const OfficeRun& run, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<pid_t> seen = processesOfRun(run);
    for (;;) {
        const std::vector<pid_t> left = processesOfRun(run);
        std::vector<pid_t> gone;
        std::copy_if(seen.begin(), seen.end(), std::back_inserter(gone), [&](pid_t pid) {
            return std::find(left.begin(), left.end(), pid) == left.end();
        });
        // A zombie's environment reads empty, so it counts as gone here and would linger unless
        // reaped.
        reap(gone);
        if (left.empty())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        seen = left;
        std::this_thread::sleep_for(lookAgain);
    }
}

void endRun(const OfficeRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + killTimeout;
    // Scans anew each round, since a process may have started another between the scan and its own
    // kill.
    for (std::vector<pid_t> left = processesOfRun(run);
         !left.empty() && std::chrono::steady_clock::now() < deadline; left = processesOfRun(run)) {
        for (const pid_t pid : left)
            kill(pid, SIGKILL);
        if (runEnded(run, lookAgain * 10))
            return;
    }
}

} // namespace spreadsheet
