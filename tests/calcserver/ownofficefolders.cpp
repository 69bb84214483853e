/*
 * Points TMPDIR and XDG_CACHE_HOME into a fresh folder while an object lives, so that processes
 * started meanwhile inherit them. The inherited TMPDIR is also the mark by which they are found
 * again in /proc, whoever their parent is by then. The destructor kills what it finds that way
 * before it removes the folder.
 */
#include "ownofficefolders.h"

#include "filecontent.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Unset and empty are both saved as "", so both come back as unset.
void restore(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

} // namespace

OwnOfficeFolders::OwnOfficeFolders()
    : savedTemporary_(variable("TMPDIR")), savedCache_(variable("XDG_CACHE_HOME")) {
    // Built before TMPDIR is changed, as temp_directory_path reads it; mkdtemp then replaces the
    // X's in place.
    std::string pattern = (fs::temp_directory_path() / "office-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    root_ = pattern;
    temporary_ = root_ / "tmp";
    cache_ = root_ / "cache";
    fs::create_directories(temporary_);
    fs::create_directories(cache_);
    setenv("TMPDIR", temporary_.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
}

OwnOfficeFolders::~OwnOfficeFolders() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Looks again after each round, since a process may have started another before it was killed;
    // gives up after 30 s.
    for (auto left = processes(); !left.empty() && std::chrono::steady_clock::now() < deadline;
         left = processes()) {
        for (const pid_t pid : left)
            kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    restore("TMPDIR", savedTemporary_);
    restore("XDG_CACHE_HOME", savedCache_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::vector<pid_t> OwnOfficeFolders::processes() const {
    // The variables as the process was started with them: this test's own
    // process, which set them later, is not among them.
    const std::string temporary = "TMPDIR=" + root_.string() + "/";
    std::vector<pid_t> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Entries in environ are separated by NULs. With one put in front, the first entry matches
        // too, while a name such as OLD_TMPDIR does not.
        const std::string environment = '\0' + fileContent(entry.path() / "environ");
        if (environment.find('\0' + temporary) != std::string::npos)
            found.push_back(std::stoi(name));
    }
    return found;
}

std::string OwnOfficeFolders::temporaryContents() const {
    std::string names;
    std::error_code ignored;
    // Increments with an error code, so that an entry vanishing meanwhile does not throw.
    for (auto entry = fs::recursive_directory_iterator(temporary_, ignored);
         entry != fs::recursive_directory_iterator(); entry.increment(ignored))
        names += " " + entry->path().lexically_relative(temporary_).string();
    return names.empty() ? " nothing" : names;
}
