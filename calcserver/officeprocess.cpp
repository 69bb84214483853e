#include "officeprocess.h"

#include "argumentlist.h"
#include "descriptors.h"
#include "fileurl.h"
#include "runsweep.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace spreadsheet {

std::runtime_error officeStartFailure(const std::string& reason) {
    return std::runtime_error("LibreOffice n'a pas pu être lancé : " + reason);
}

namespace {

// Standard input and output on /dev/null: nothing of this program's terminal or
// pipes is held by the detached processes.
void detachStandardStreams() {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO)
        close(null);
}

// The detached watcher (see officewatch.h): its own session, nothing of this
// program's but the channel, which it gets as descriptor 3.
[[noreturn]] void execWatcher(int channel, const char* watcher, char* const* argv,
                              char* const* envp) {
    setsid();
    constexpr int watcherChannel = 3;
    if (channel != watcherChannel) {
        if (channel < watcherChannel) // a program started without its standard streams
            channel = fcntl(channel, F_DUPFD_CLOEXEC, watcherChannel + 1);
        dup2(channel, watcherChannel); // without close-on-exec
    } else {
        fcntl(channel, F_SETFD, 0);
    }
    detachStandardStreams();
    closeDescriptorsBut(watcherChannel);
    execve(watcher, argv, envp);
    _exit(127);
}

} // namespace

OfficeProcess::OfficeProcess(const std::string& watcher, const std::string& program, bool headless)
    : watcher_(watcher) {
    try {
        run_.emplace();
    } catch (const std::runtime_error& error) {
        throw officeStartFailure(error.what());
    }
    const OfficeRun& run = run_->run();
    std::vector<std::string> arguments{watcher,
                                       "watch",
                                       "3",
                                       headless ? "headless" : "shown",
                                       run.root().string(),
                                       program,
                                       "-env:UserInstallation=" + fileUrl(run.profile()),
                                       "--accept=pipe,name=" + run.pipeName() + ";urp;",
                                       "--norestore",
                                       "--nologo",
                                       "--nodefault"};
    if (headless)
        arguments.emplace_back("--headless");
    const ArgumentList argv(std::move(arguments));

    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        throw officeStartFailure(std::strerror(errno));
    // Two forks: the watcher is not our child, so it never becomes our zombie.
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        close(channel[0]);
        if (fork() == 0)
            execWatcher(channel[1], watcher.c_str(), argv.get(), environ);
        _exit(0);
    }
    close(channel[1]);
    if (intermediate < 0) {
        const int error = errno;
        close(channel[0]);
        throw officeStartFailure(std::strerror(error));
    }
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    holding_ = channel[0];
    pid_t officePid = -1;
    ssize_t got;
    while ((got = read(holding_, &officePid, sizeof officePid)) < 0 && errno == EINTR) {
    }
    if (got != sizeof officePid || officePid <= 0) {
        // No watcher ran, or it could not start the office; it removes the run.
        close(holding_);
        throw officeStartFailure("le processus n'a pas pu être créé");
    }
    pid_ = officePid;
    exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    // Tells the watcher that the office is watched by its id from here, so that
    // it may reap it whenever it ends.
    const char watching = 1;
    (void)!write(holding_, &watching, 1);
    if (exitWatch_ < 0) {
        close(holding_); // the watcher ends the office
        throw officeStartFailure("le processus n'a pas pu être créé");
    }
}

OfficeProcess::~OfficeProcess() {
    if (exitWatch_ >= 0)
        close(exitWatch_);
    // Where the watcher and its guard have both gone, nobody will end the
    // office: a sweep does, once this process no longer holds the run.
    pollfd channel{holding_, POLLIN, 0};
    char word;
    const bool watcherGone = poll(&channel, 1, 0) > 0 && (channel.revents & (POLLHUP | POLLERR) ||
                                                          recv(holding_, &word, 1, MSG_PEEK) == 0);
    // Releases the office: the watcher ends it unless it shows a document.
    close(holding_);
    run_.reset();
    if (watcherGone)
        startSweep(watcher_);
}

bool OfficeProcess::running() const {
    return !waitForExit(std::chrono::milliseconds(0));
}

bool OfficeProcess::waitForExit(std::chrono::milliseconds timeout) const {
    pollfd watch{exitWatch_, POLLIN, 0};
    int ready;
    while ((ready = poll(&watch, 1, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

void OfficeProcess::kill() const {
    if (running())
        ::kill(-pid_, SIGKILL);
}

} // namespace spreadsheet
