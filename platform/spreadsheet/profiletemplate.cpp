#include "profiletemplate.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace spreadsheet {
namespace {

constexpr auto makingTimeout = std::chrono::seconds(60);

// The user's own cache folder, or empty.
fs::path cacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return fs::path(cache) / "scopelune";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return fs::path(home) / ".cache" / "scopelune";
    return {};
}

// The installed office, as its build and the time its files were installed: a
// template serves that office only. Empty when unknown.
std::string officeStamp(const std::string& launcher) {
    const fs::path program = fs::path(launcher).parent_path();
    std::string stamp;
    std::ifstream version(program / "versionrc");
    for (std::string line; std::getline(version, line);) {
        if (line.rfind("buildid=", 0) == 0)
            stamp = line.substr(8);
    }
    struct stat installed {};
    if (stamp.empty() || stat((program / "soffice.bin").c_str(), &installed) != 0)
        return {};
    for (char& c : stamp) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    }
    return stamp + "-" + std::to_string(installed.st_mtime);
}

// Asks the office to set the profile up and quit.
bool makeFirstTemplate(const fs::path& folder, const std::string& launcher) {
    const std::string profile = "-env:UserInstallation=file://" + folder.string();
    const char* argv[] = {
        launcher.c_str(), profile.c_str(), "--headless",  "--terminate_after_init",
        "--norestore",    "--nologo",      "--nodefault", nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t office = 0;
    const int failed = posix_spawn(&office, launcher.c_str(), nullptr, &attributes,
                                   const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + makingTimeout;
    int status = 0;
    pid_t ended;
    while ((ended = waitpid(office, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended != office) {
        kill(-office, SIGKILL);
        waitpid(office, &status, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(folder / "user");
}

struct Templates {
    fs::path cache;
    fs::path first; // set up by the office, without a session
    fs::path whole; // kept from a whole session of an office of this kind
};

// Where the templates of this office are; empty paths when there can be none.
Templates templatesOf(const std::string& launcher, bool headless) {
    Templates templates;
    const std::string stamp = officeStamp(launcher);
    templates.cache = cacheFolder();
    if (templates.cache.empty() || stamp.empty())
        return {};
    const std::string name = "office-profile-" + stamp;
    templates.first = templates.cache / (name + "-first");
    // An office with a display keeps more of its session than one without.
    templates.whole = templates.cache / (name + (headless ? "-headless" : "-shown"));
    return templates;
}

bool isTemplate(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder / "user", error);
}

// Puts a copy of the folder (or, with make, what make writes) in place under the
// name, whole or not at all: another program may be doing the same meanwhile,
// and either result serves.
template <typename Make> void putInPlace(const fs::path& cache, const fs::path& name, Make make) {
    std::error_code error;
    fs::create_directories(cache, error);
    fs::permissions(cache, fs::perms::owner_all, error);
    std::string making = (cache / "office-profile-XXXXXX").string();
    if (!mkdtemp(making.data()))
        return;
    if (make(fs::path(making)))
        fs::rename(making, name, error);
    fs::remove_all(making, error);
}

} // namespace

void fillProfile(const std::string& profileDir, const std::string& launcher, bool headless) {
    const Templates templates = templatesOf(launcher, headless);
    if (templates.cache.empty())
        return;
    if (!isTemplate(templates.whole) && !isTemplate(templates.first))
        putInPlace(templates.cache, templates.first,
                   [&](const fs::path& folder) { return makeFirstTemplate(folder, launcher); });
    const fs::path from = isTemplate(templates.whole) ? templates.whole : templates.first;
    if (!isTemplate(from))
        return;
    std::error_code error;
    fs::copy(from, profileDir, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    if (error) {
        // A profile half copied is worse than none.
        for (const auto& entry : fs::directory_iterator(profileDir, error))
            fs::remove_all(entry.path(), error);
    }
}

void keepAsTemplate(const std::string& profileDir, const std::string& launcher, bool headless) {
    const Templates templates = templatesOf(launcher, headless);
    std::error_code error;
    // An office that ended normally has removed its lock.
    if (templates.cache.empty() || isTemplate(templates.whole) || !isTemplate(profileDir) ||
        fs::exists(fs::path(profileDir) / "user" / ".lock", error))
        return;
    putInPlace(templates.cache, templates.whole, [&](const fs::path& folder) {
        std::error_code copied;
        fs::copy(profileDir, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                 copied);
        return !copied;
    });
}

} // namespace spreadsheet
