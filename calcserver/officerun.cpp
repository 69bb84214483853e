/*
 * Keeps the folders that offices run in and tells live ones from abandoned ones by flock alone,
 * with no record of process ids. A maker creates the folder and its lock file, then keeps a shared
 * lock; other processes join through holdRun. A sweep tries an exclusive lock, which succeeds only
 * when no holder is left, even after a crash, since the kernel drops a lock with its last
 * descriptor. A second lock, on the parent folder, keeps making and claiming apart.
 */
#include "officerun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace spreadsheet {
namespace {

const std::string runPrefix = "run-";

// Runs are made under a shared lock of the runs folder and claimed under an
// exclusive one: a claim never sees a run half made.
class RunsFolderLock {
public:
    RunsFolderLock(const fs::path& folder, int mode)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) {
            while (flock(fd_, mode) != 0 && errno == EINTR) {
            }
        }
    }
    ~RunsFolderLock() {
        if (fd_ >= 0)
            close(fd_);
    }
    RunsFolderLock(const RunsFolderLock&) = delete;
    RunsFolderLock& operator=(const RunsFolderLock&) = delete;

private:
    int fd_;
};

int openLock(const OfficeRun& run) {
    return open(run.lockFile().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
}

bool isRun(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.path().filename().string().rfind(runPrefix, 0) == 0 && entry.is_directory(error) &&
           !entry.is_symlink(error);
}

// Takes the run's lock for this process alone; -1 when someone holds it.
int claim(const OfficeRun& run) {
    // A missing lock file gives -1 too. LOCK_NB makes a held run fail at once instead of stalling
    // the caller until its office ends.
    const int lock = openLock(run);
    if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return -1;
    }
    return lock;
}

} // namespace

// The folder "run-4242-aB3xYz" gives "scopelune-4242-aB3xYz". The folder's name must begin with
// the prefix: one shorter than it makes substr throw.
std::string OfficeRun::pipeName() const {
    return "scopelune-" + root_.filename().string().substr(runPrefix.size());
}

fs::path cacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return fs::path(cache) / "scopelune";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return fs::path(home) / ".cache" / "scopelune";
    return {};
}

fs::path runsFolder() {
    const fs::path cache = cacheFolder();
    if (!cache.empty())
        return cache / "runs";
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        return {};
    return temporary / ("scopelune-runs-" + std::to_string(getuid()));
}

bool ownFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    // The result is ignored because the folder may already exist; lstat then judges whatever is
    // there, without following a link.
    mkdir(folder.c_str(), 0700);
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != getuid())
        return false;
    return (status.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

HeldRun::HeldRun() : run_({}) {
    const fs::path folder = runsFolder();
    if (folder.empty() || !ownFolder(folder.parent_path()) || !ownFolder(folder))
        throw std::runtime_error(std::strerror(EACCES));
    // Held to the end of the constructor: otherwise a claim could come between mkdtemp and the
    // locking below, and remove the new folder as half made.
    const RunsFolderLock making(folder, LOCK_SH);
    std::string pattern = (folder / (runPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error(std::strerror(errno));
    run_ = OfficeRun(pattern);
    lock_ = open(run_.lockFile().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock_ < 0 || flock(lock_, LOCK_SH) != 0) {
        // Saved first, as the removal may change errno.
        const int error = errno;
        std::error_code ignored;
        fs::remove_all(run_.root(), ignored);
        throw std::runtime_error(std::strerror(error));
    }
}

// Lets go of the lock but leaves the folder, which another holder may still be using.
HeldRun::~HeldRun() {
    if (lock_ >= 0)
        close(lock_);
}

int holdRun(const OfficeRun& run) {
    const int lock = openLock(run);
    if (lock >= 0)
        flock(lock, LOCK_SH);
    return lock;
}

bool runsLeftBehind() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runsFolder(), error)) {
        if (!isRun(entry))
            continue;
        // The claim is only a probe, dropped at once, so the answer may be outdated by the time
        // the caller acts on it.
        const int lock = claim(OfficeRun(entry.path()));
        if (lock >= 0) {
            close(lock);
            return true;
        }
    }
    return false;
}

std::vector<ClaimedRun> claimRunsLeftBehind() {
    std::vector<ClaimedRun> claimed;
    const fs::path folder = runsFolder();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return claimed;
    const RunsFolderLock claiming(folder, LOCK_EX);
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!isRun(entry))
            continue;
        const OfficeRun run(entry.path());
        // With the makers shut out, a run without a lock file can only be one whose maker failed
        // or died.
        if (!fs::exists(fs::symlink_status(run.lockFile(), error))) {
            fs::remove_all(run.root(), error);
            continue;
        }
        // The descriptor passes to the caller, who must close it: ClaimedRun does not.
        if (const int lock = claim(run); lock >= 0)
            claimed.push_back({run, lock});
    }
    return claimed;
}

} // namespace spreadsheet
