#include "detachedprocess.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The search execvp makes, done before forking so that the child has nothing
// left to do but async-signal-safe calls. Gives the path, or empty with the
// failure in error.
std::string findOnPath(const std::string& program, int& error) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* env = getenv("PATH");
    const std::string_view path = env != nullptr ? env : "/bin:/usr/bin";
    error = ENOENT;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // An empty entry stands for the current directory.
        std::string candidate(path.substr(start, end - start));
        candidate = candidate.empty() ? program : candidate + '/' + program;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            error = EACCES;
        }
        start = end + 1;
    }
    return {};
}

// Writes the errno to the parent and ends the child at once.
[[noreturn]] void failChild(int report) {
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = write(report, &error, sizeof error);
    _exit(127);
}

} // namespace

int startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    int error = 0;
    const std::string file = findOnPath(program, error);
    if (file.empty()) {
        return error;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec
    // closes it, so an empty read means the program runs.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t child = fork();
    if (child < 0) {
        error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (child == 0) {
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            failChild(report[1]);
        }
        if (grandchild > 0) {
            _exit(0);
        }
        // Orphaned at once, the program is reaped by init, not by us; its own
        // session keeps it apart from the terminal's signals.
        setsid();
        execv(file.c_str(), argv.data());
        failChild(report[1]);
    }
    close(report[1]);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t got;
    do {
        got = read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return got == ssize_t(sizeof childError) ? childError : 0;
}
