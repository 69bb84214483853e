#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace spreadsheet {

// Everything one office of the program puts on disk lies in a folder of its
// own, a run, in the runs folder (see runsFolder), so that one look finds what
// a run left:
//   lock       locked (shared) by the program, the watcher and its guard while
//              they live: a run whose lock nobody holds has been left behind
//   profile/   the office's user profile
//   tmp/       its temporary folder (TMPDIR); every process the office starts
//              carries it in its environment, by which they are all found
//   config/    its configuration home (XDG_CONFIG_HOME)
//   headless   there when the office has no display
//   template/  a profile template being made, moved into the cache once whole
// Besides, the office's two sockets in /tmp, named after the run (see
// officepipes.h).
class OfficeRun {
public:
    explicit OfficeRun(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path lockFile() const { return root_ / "lock"; }
    std::filesystem::path profile() const { return root_ / "profile"; }
    std::filesystem::path temporary() const { return root_ / "tmp"; }
    std::filesystem::path configuration() const { return root_ / "config"; }
    std::filesystem::path headlessMark() const { return root_ / "headless"; }
    std::filesystem::path making() const { return root_ / "template"; }
    // The UNO pipe of the run's office: "scopelune-", the id of the program that
    // made the run, and the run's random part.
    std::string pipeName() const;
    // That of the office that takes a template through a session.
    std::string templatePipeName() const { return pipeName() + "-template"; }

private:
    std::filesystem::path root_;
};

// The user's cache folder of the program (XDG_CACHE_HOME, else ~/.cache, then
// "scopelune"), or empty when there is none.
std::filesystem::path cacheFolder();

// Where the runs are: "runs" in the cache folder, or, without one, a folder of
// this user's own in the temporary folder. Empty when it cannot be had.
std::filesystem::path runsFolder();

// Makes the folder where missing, and checks that it is this user's own folder,
// not a link, open to nobody else; false when it is not.
bool ownFolder(const std::filesystem::path& folder);

// A new run in the runs folder, held by this process for as long as the object
// lives. Throws std::runtime_error (errno's text) when it cannot be made.
class HeldRun {
public:
    HeldRun();
    ~HeldRun();
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    const OfficeRun& run() const { return run_; }

private:
    OfficeRun run_;
    int lock_ = -1;
};

// Holds the run (shared lock) for as long as the descriptor returned stays open;
// -1 when the run has no lock file.
int holdRun(const OfficeRun& run);

// Whether a run nobody holds is in the runs folder.
bool runsLeftBehind();

// A run nobody held, now this process's alone for as long as lock stays open.
struct ClaimedRun {
    OfficeRun run;
    int lock;
};

// Claims every run nobody holds. A folder of the runs folder that is no whole
// run (its maker ended before it had made the lock) is removed.
std::vector<ClaimedRun> claimRunsLeftBehind();

} // namespace spreadsheet
