#include "profiletemplate.h"

#include "scratchoffice.h"
#include "templatemanifest.h"
#include "templatesession.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace spreadsheet {
namespace {

constexpr auto makingTimeout = std::chrono::seconds(60);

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
bool makeFirstTemplate(const fs::path& folder, const std::string& launcher, const OfficeRun& run) {
    ScratchOffice office({launcher, "--headless", "--terminate_after_init", "--norestore",
                          "--nologo", "--nodefault"},
                         folder, run);
    return office.endsWell(makingTimeout) && fs::exists(folder / "user");
}

struct Templates {
    fs::path cache;
    fs::path first; // set up by the office, without a session
    fs::path whole; // through a whole session of an office of this kind
    // Where earlier versions kept the profile of a user's own first session.
    fs::path usersSession;
};

// Where the templates of this office are; empty paths when there can be none.
Templates templatesOf(const std::string& launcher, bool headless) {
    Templates templates;
    const std::string stamp = officeStamp(launcher);
    templates.cache = cacheFolder();
    if (templates.cache.empty() || stamp.empty())
        return {};
    const std::string name = "office-profile-" + stamp;
    const std::string kind = headless ? "-headless" : "-shown";
    templates.first = templates.cache / (name + "-first");
    // An office with a display keeps more of its session than one without.
    templates.whole = templates.cache / (name + "-whole" + kind);
    templates.usersSession = templates.cache / (name + kind);
    return templates;
}

bool isTemplate(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder / "user", error);
}

// A template damaged since it was made (or made by an earlier version, which
// kept no record of it) gives a slow office or a broken one, again and again:
// it is taken out of the way, into the run's folder, whole, so that it is made
// again as where there is none. Another program may be doing the same meanwhile.
void setAsideIfDamaged(const fs::path& folder, const OfficeRun& run) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error)) || matchesManifest(folder))
        return;
    const fs::path aside = run.root() / ("aside-" + folder.filename().string());
    fs::remove_all(aside, error);
    fs::rename(folder, aside, error);
    fs::remove_all(aside, error);
}

// Puts what make writes into the run's folder for a template in place under the
// name, whole or not at all: another program may be doing the same meanwhile,
// and either result serves. A profile that an office still holds, or left
// without quitting, is no template.
template <typename Make>
void putInPlace(const fs::path& cache, const fs::path& name, const OfficeRun& run, Make make) {
    const fs::path making = run.making();
    std::error_code error;
    fs::remove_all(making, error);
    if (!ownFolder(cache) || mkdir(making.c_str(), 0700) != 0)
        return;
    if (make(making) && !fs::exists(fs::symlink_status(making / "user" / ".lock", error)) &&
        writeManifest(making))
        fs::rename(making, name, error);
    fs::remove_all(making, error);
}

// Copies the template into the empty folder, whole or not at all: a profile half
// copied is worse than none.
bool copyTemplate(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error)
        return true;
    for (const auto& entry : fs::directory_iterator(to, error))
        fs::remove_all(entry.path(), error);
    return false;
}

} // namespace

void fillProfile(const OfficeRun& run, const std::string& launcher, bool headless) {
    const Templates templates = templatesOf(launcher, headless);
    if (templates.cache.empty())
        return;
    setAsideIfDamaged(templates.whole, run);
    setAsideIfDamaged(templates.first, run);
    // The first template is made now only where the office would start from
    // nothing; else after its session (makeTemplates).
    if (!isTemplate(templates.whole) && !isTemplate(templates.first))
        putInPlace(templates.cache, templates.first, run, [&](const fs::path& folder) {
            return makeFirstTemplate(folder, launcher, run);
        });
    const fs::path from = isTemplate(templates.whole) ? templates.whole : templates.first;
    if (isTemplate(from))
        copyTemplate(from, run.profile());
}

void makeTemplates(const OfficeRun& run, const std::string& launcher, bool headless) {
    const Templates templates = templatesOf(launcher, headless);
    if (templates.cache.empty())
        return;
    setAsideIfDamaged(templates.whole, run);
    setAsideIfDamaged(templates.first, run);
    if (isTemplate(templates.whole) && isTemplate(templates.first))
        return;
    // One program at a time: the others find the templates made, or leave them.
    const int lock = open(templates.cache.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0)
        return;
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
        if (!isTemplate(templates.first))
            putInPlace(templates.cache, templates.first, run, [&](const fs::path& folder) {
                return makeFirstTemplate(folder, launcher, run);
            });
        if (!isTemplate(templates.whole) && isTemplate(templates.first))
            putInPlace(templates.cache, templates.whole, run, [&](const fs::path& folder) {
                return copyTemplate(templates.first, folder) &&
                       runTemplateSession(folder, launcher, headless, run);
            });
        std::error_code error;
        fs::remove_all(templates.usersSession, error);
    }
    close(lock);
}

} // namespace spreadsheet
