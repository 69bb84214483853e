#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// A temporary folder (TMPDIR) and a cache folder (XDG_CACHE_HOME) of the test's
// own, for the offices it starts and everything they start, from its making to
// its end. Every process still running then with one of these folders in its
// environment (offices, their watchers and guards, template offices) is ended
// and the folders are removed, whatever the test's outcome: a failed test
// leaves nothing behind, and no test looks at another's processes.
class OwnOfficeFolders {
public:
    OwnOfficeFolders();
    ~OwnOfficeFolders();
    OwnOfficeFolders(const OwnOfficeFolders&) = delete;
    OwnOfficeFolders& operator=(const OwnOfficeFolders&) = delete;

    const std::filesystem::path& temporary() const { return temporary_; }
    const std::filesystem::path& cache() const { return cache_; }
    // The live processes started with these folders.
    std::vector<pid_t> processes() const;
    // The names of what the temporary folder holds, to show in a failure.
    std::string temporaryContents() const;

private:
    std::filesystem::path root_;
    std::filesystem::path temporary_;
    std::filesystem::path cache_;
    std::string savedTemporary_;
    std::string savedCache_;
};
