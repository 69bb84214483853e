#include "officeprocess.h"

#include <algorithm>
#include <cctype>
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

extern char** environ;

namespace spreadsheet {

std::runtime_error officeStartFailure(const std::string& reason) {
    return std::runtime_error("LibreOffice n'a pas pu être lancé : " + reason);
}

namespace {

std::string fileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string makeProfileDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scopelune-office-XXXXXX");
    if (!mkdtemp(pattern.data()))
        throw officeStartFailure(std::strerror(errno));
    return pattern;
}

// Owned strings and the null-terminated pointer array that exec wants, built
// before forking: after fork only async-signal-safe calls are made.
class ArgumentList {
public:
    explicit ArgumentList(std::vector<std::string> strings) : strings_(std::move(strings)) {
        for (std::string& s : strings_)
            pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

ArgumentList officeEnvironment() {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        if (std::strncmp(*v, "SAL_ENABLE_FILE_LOCKING=", 24) != 0)
            variables.emplace_back(*v);
    }
    // What the soffice launcher script sets before it starts oosplash.
    variables.emplace_back("SAL_ENABLE_FILE_LOCKING=1");
    return ArgumentList(std::move(variables));
}

// Closes the descriptors first to last, where they are open.
void closeRange(unsigned int first, unsigned int last) {
    if (first > last || syscall(SYS_close_range, first, last, 0) == 0)
        return;
    // Kernels before 5.9 have no close_range.
    for (unsigned int fd = first; fd <= std::min(last, 4095u); ++fd)
        close(static_cast<int>(fd));
}

// Every descriptor beyond the standard streams but keep.
void closeDescriptorsBut(int keep) {
    closeRange(3, static_cast<unsigned int>(keep) - 1);
    closeRange(static_cast<unsigned int>(keep) + 1, ~0u);
}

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

// The office's process: no descriptor of ours, a process group of its own so
// that it can be ended as a whole.
[[noreturn]] void execOffice(const char* program, char* const* argv, char* const* envp) {
    setpgid(0, 0);
    closeRange(3, ~0u);
    execve(program, argv, envp);
    _exit(127);
}

// The detached watcher: starts the office, reports its process id, waits for it
// to end and then removes its profile. It reaps the office only once the
// starter has closed its end of the channel, so that the starter can always
// watch the office by its id, even one that ends at once.
[[noreturn]] void runWatcher(int report, const char* office, char* const* officeArgv,
                             char* const* envp, char* const* removeArgv) {
    setsid();
    if (report <= STDERR_FILENO) // a program started without its standard streams
        report = fcntl(report, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    detachStandardStreams();
    closeDescriptorsBut(report);
    const pid_t child = fork();
    if (child == 0)
        execOffice(office, officeArgv, envp);
    const pid_t reported = child;
    (void)!write(report, &reported, sizeof reported);
    char ignored;
    while (read(report, &ignored, 1) < 0 && errno == EINTR) {
    }
    close(report);
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    execve(removeArgv[0], removeArgv, envp);
    _exit(0);
}

} // namespace

OfficeProcess::OfficeProcess(const std::string& program, bool headless)
    : profileDir_(makeProfileDir()) {
    // Unique as the profile's name is: its random part.
    pipeName_ =
        "scopelune-" + std::to_string(getpid()) + "-" + profileDir_.substr(profileDir_.size() - 6);
    std::vector<std::string> arguments{program,
                                       "-env:UserInstallation=" + fileUrl(profileDir_),
                                       "--accept=pipe,name=" + pipeName_ + ";urp;",
                                       "--norestore",
                                       "--nologo",
                                       "--nodefault"};
    if (headless)
        arguments.emplace_back("--headless");
    const ArgumentList argv(std::move(arguments));
    const ArgumentList envp = officeEnvironment();
    const ArgumentList removeArgv({"/bin/rm", "-rf", "--", profileDir_});

    int report[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, report) != 0) {
        const int error = errno;
        std::filesystem::remove_all(profileDir_);
        throw officeStartFailure(std::strerror(error));
    }
    // Two forks: the watcher is not our child, so it never becomes our zombie.
    const pid_t intermediate = fork();
    if (intermediate == 0) {
        close(report[0]);
        if (fork() == 0)
            runWatcher(report[1], program.c_str(), argv.get(), envp.get(), removeArgv.get());
        _exit(0);
    }
    close(report[1]);
    if (intermediate < 0) {
        const int error = errno;
        close(report[0]);
        std::filesystem::remove_all(profileDir_);
        throw officeStartFailure(std::strerror(error));
    }
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    pid_t office_pid = -1;
    ssize_t got;
    while ((got = read(report[0], &office_pid, sizeof office_pid)) < 0 && errno == EINTR) {
    }
    if (got == sizeof office_pid && office_pid > 0) {
        pid_ = office_pid;
        exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    }
    close(report[0]); // lets the watcher reap the office when it ends
    if (exitWatch_ < 0)
        throw officeStartFailure("le processus n'a pas pu être créé");
}

OfficeProcess::~OfficeProcess() {
    if (exitWatch_ >= 0)
        close(exitWatch_);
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
