#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A stand-in xdg-open first on PATH for the life of the object: each run
// records its arguments in a file of its own, so tests see exactly what the
// desktop would have been asked to open. PATH is restored afterwards.
class FakeXdgOpen {
public:
    enum class Kind { Executable, NotExecutable, Missing };

    explicit FakeXdgOpen(Kind kind = Kind::Executable);
    ~FakeXdgOpen();
    FakeXdgOpen(const FakeXdgOpen&) = delete;
    FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

    // The argument lists of the runs recorded so far, in no particular order.
    std::vector<std::vector<std::string>> runs() const;
    // Polls until at least count runs are recorded; false after a long time
    // without them.
    bool waitForRuns(std::size_t count) const;

private:
    std::filesystem::path dir_;
    std::filesystem::path records_;
    std::string savedPath_;
    bool hadPath_ = false;
    std::string savedRecordsVariable_;
    bool hadRecordsVariable_ = false;
};
