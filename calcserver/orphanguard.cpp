#include "orphanguard.h"

#include <cerrno>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spreadsheet {
namespace {

// Reads exactly size bytes; false at the end of the pipe before them.
bool readAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

[[noreturn]] void runGuard(int pipe, const std::function<void(pid_t)>& onOrphaned) {
    // Out of reach of a signal sent to its maker's process group, and of the
    // SIGTERM that ends every process of a session at once: then it is the one
    // left to act.
    setpgid(0, 0);
    signal(SIGTERM, SIG_IGN);
    pid_t guarded = -1;
    char released;
    if (!readAll(pipe, &guarded, sizeof guarded))
        onOrphaned(-1);
    else if (!readAll(pipe, &released, 1))
        onOrphaned(guarded);
    _exit(0);
}

} // namespace

OrphanGuard::OrphanGuard(std::function<void(pid_t)> onOrphaned) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    guardPid_ = fork();
    if (guardPid_ == 0) {
        close(ends[1]);
        runGuard(ends[0], onOrphaned);
    }
    close(ends[0]);
    if (guardPid_ < 0)
        close(ends[1]);
    else
        holding_ = ends[1];
}

OrphanGuard::~OrphanGuard() {
    release();
}

void OrphanGuard::guard(pid_t id) {
    if (holding_ < 0 || told_)
        return;
    told_ = true;
    (void)!send(holding_, &id, sizeof id, MSG_NOSIGNAL);
}

void OrphanGuard::release() {
    if (holding_ < 0)
        return;
    const pid_t nothing = -1;
    if (!told_)
        (void)!send(holding_, &nothing, sizeof nothing, MSG_NOSIGNAL);
    const char released = 1;
    (void)!send(holding_, &released, 1, MSG_NOSIGNAL);
    close(holding_);
    holding_ = -1;
    while (waitpid(guardPid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace spreadsheet
