/*
 * Puts a shell script named xdg-open into a fresh temporary folder and makes its bin subfolder the
 * whole PATH. The constructor saves the environment before changing it, and the destructor
 * restores it and removes the folder. A variable tells the script where to leave its records; runs
 * reads them back, and waitForRuns polls because the script runs in a process of its own.
 */
#include "fakexdgopen.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* recordsVariable = "SCOPELUNE_TEST_XDG_RECORDS";

// Writes the count of its arguments, then each on a line, under its own pid;
// the rename makes a record appear whole.
constexpr const char* script = R"(#!/bin/sh
out="$SCOPELUNE_TEST_XDG_RECORDS/$$"
{ printf '%s\n' "$#"; for a in "$@"; do printf '%s\n' "$a"; done; } > "$out.part"
/bin/mv "$out.part" "$out"
)";

// An unset variable differs from one set to an empty text, so the flag decides and not the value.
void restore(const char* name, bool had, const std::string& value) {
    if (had) {
        setenv(name, value.c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// The leading count bounds the loop, and an empty argument still takes a line, so it is kept.
std::vector<std::string> readRecord(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const int count = std::stoi(line);
    std::vector<std::string> arguments;
    for (int i = 0; i < count && std::getline(in, line); ++i) {
        arguments.push_back(line);
    }
    return arguments;
}

} // namespace

FakeXdgOpen::FakeXdgOpen(Kind kind) {
    std::string pattern = (fs::temp_directory_path() / "scopelune-xdg-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a modifiable string.
    dir_ = mkdtemp(pattern.data());
    records_ = dir_ / "records";
    const fs::path bin = dir_ / "bin";
    fs::create_directories(records_);
    fs::create_directories(bin);
    if (kind != Kind::Missing) {
        std::ofstream(bin / "xdg-open") << script;
        fs::permissions(bin / "xdg-open", kind == Kind::Executable
                                              ? fs::perms::owner_all
                                              : fs::perms::owner_read | fs::perms::owner_write);
    }
    if (const char* path = getenv("PATH")) {
        hadPath_ = true;
        savedPath_ = path;
    }
    if (const char* value = getenv(recordsVariable)) {
        hadRecordsVariable_ = true;
        savedRecordsVariable_ = value;
    }
    // Only the stand-in's folder: a real xdg-open must never be reached.
    setenv("PATH", bin.c_str(), 1);
    setenv(recordsVariable, records_.c_str(), 1);
}

FakeXdgOpen::~FakeXdgOpen() {
    restore("PATH", hadPath_, savedPath_);
    restore(recordsVariable, hadRecordsVariable_, savedRecordsVariable_);
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::vector<std::vector<std::string>> FakeXdgOpen::runs() const {
    std::vector<std::vector<std::string>> result;
    for (const fs::directory_entry& entry : fs::directory_iterator(records_)) {
        // A .part file is a record still being written.
        if (entry.path().extension() != ".part") {
            result.push_back(readRecord(entry.path()));
        }
    }
    return result;
}

bool FakeXdgOpen::waitForRuns(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (runs().size() < count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
