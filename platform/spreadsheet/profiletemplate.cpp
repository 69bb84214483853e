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

// Runs the office once on the folder, only to set the profile up.
bool makeTemplate(const fs::path& folder, const std::string& launcher) {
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
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended != office) {
        kill(-office, SIGKILL);
        waitpid(office, &status, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(folder / "user");
}

// The template for this office, made now when there is none yet.
fs::path profileTemplate(const std::string& launcher) {
    const fs::path cache = cacheFolder();
    const std::string stamp = officeStamp(launcher);
    if (cache.empty() || stamp.empty())
        return {};
    const fs::path wanted = cache / ("office-profile-" + stamp);
    std::error_code error;
    if (fs::is_directory(wanted / "user", error))
        return wanted;
    fs::create_directories(cache, error);
    fs::permissions(cache, fs::perms::owner_all, error);
    std::string making = (cache / "office-profile-XXXXXX").string();
    if (!mkdtemp(making.data()))
        return {};
    const bool made = makeTemplate(making, launcher);
    // Another program may have made one meanwhile; either serves.
    if (made)
        fs::rename(making, wanted, error);
    fs::remove_all(making, error);
    return fs::is_directory(wanted / "user", error) ? wanted : fs::path();
}

} // namespace

void fillProfile(const std::string& profileDir, const std::string& launcher) {
    const fs::path from = profileTemplate(launcher);
    if (from.empty())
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

} // namespace spreadsheet
