// New office profiles filled from templates of the installed office, made by
// offices of the program's own: one it sets up, then one taken through a whole
// session. Nothing of a user's session ever reaches them.

#include "calcserver/calcoffice.h"
#include "calcserver/fileurl.h"
#include "calcserver/officeinstallation.h"
#include "calcserver/profiletemplate.h"
#include "calcserver/templatemanifest.h"

#include "filecontent.h"
#include "ownofficefolders.h"

#include <com/sun/star/frame/XStorable.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Whether a live process has the text among its arguments.
bool aProcessNames(const std::string& text) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        if (fileContent(entry.path() / "cmdline").find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Whether a file below the folder holds the text.
bool somethingBelowHolds(const fs::path& folder, const std::string& text) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && fileContent(entry.path()).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Whether a profile's settings give the window of new documents a place: even
// an empty one makes the office open it otherwise than on a new profile.
bool placesWindows(const fs::path& settings) {
    return fileContent(settings).find("\"ooSetupFactoryWindowAttributes\"") != std::string::npos;
}

class ProfileTemplate : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("profiletemplate-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "cache");
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        if (const char* home = std::getenv("HOME"))
            savedHome = home;
    }
    void TearDown() override {
        unsetenv("XDG_CACHE_HOME");
        unsetenv("FAKE_OFFICE_SETS_UP");
        unsetenv("FAKE_OFFICE_REPORT");
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(root);
    }

    // The profile folder of a new run, made as a watcher makes it.
    fs::path newProfile(const std::string& name) {
        // Named as the program names its runs, whose offices' pipes are named after them.
        const spreadsheet::OfficeRun run(root / "runs" /
                                         ("run-" + std::to_string(getpid()) + "-" + name));
        for (const fs::path& folder : {run.profile(), run.temporary(), run.configuration()})
            fs::create_directories(folder);
        return run.profile();
    }
    static spreadsheet::OfficeRun runOf(const fs::path& profile) {
        return spreadsheet::OfficeRun(profile.parent_path());
    }
    // A run of its own for the making of templates after an office's session.
    spreadsheet::OfficeRun newRun() { return runOf(newProfile("after-" + std::to_string(++runs))); }
    fs::path cache() const { return root / "cache" / "scopelune"; }
    // The names of what is in the cache folder but the runs' folder, which
    // holds nothing once they are over.
    std::vector<std::string> templates() const {
        std::vector<std::string> found;
        if (fs::exists(cache())) {
            for (const auto& entry : fs::directory_iterator(cache())) {
                if (entry.path().filename() != "runs")
                    found.push_back(entry.path().filename().string());
                else
                    EXPECT_TRUE(fs::is_empty(entry.path())) << "a run was left";
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // The cache's name for the first template with its last part changed.
    std::string named(const std::string& firstName, const std::string& kind) const {
        return firstName.substr(0, firstName.size() - std::string("first").size()) + kind;
    }

    OwnOfficeFolders folders; // declared first, so it goes last: ends what a test left
    fs::path root;
    std::string savedHome;
    int runs = 0;
};

} // namespace

namespace {

// A launcher of an office of its own, in a program folder that looks installed.
std::string standInLauncher(const fs::path& program) {
    fs::create_directories(program);
    std::ofstream(program / "versionrc") << "[Version]\nbuildid=fake\n";
    std::ofstream(program / "soffice.bin") << "";
    fs::create_symlink(FAKE_OFFICE, program / "oosplash");
    return (program / "oosplash").string();
}

} // namespace

TEST_F(ProfileTemplate, IsSetUpOnceThenTakenThroughASessionOfItsOwn) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const std::string launcher = spreadsheet::officeLauncher();
    const fs::path first = newProfile("first");
    spreadsheet::fillProfile(runOf(first), launcher, true);
    ASSERT_EQ(templates().size(), 1u) << "one template, and nothing left of its making";
    const std::string setUp = templates().front();
    ASSERT_TRUE(setUp.ends_with("-first")) << setUp;
    EXPECT_TRUE(fs::exists(first / "user" / "registrymodifications.xcu"));
    EXPECT_EQ(fs::status(cache()).permissions() & fs::perms::all, fs::perms::owner_all)
        << "the cache folder is the user's own";
    const auto setUpAt = fs::last_write_time(cache() / setUp / "user");
    spreadsheet::fillProfile(runOf(newProfile("second")), launcher, true);
    EXPECT_EQ(templates(), std::vector<std::string>{setUp});
    EXPECT_EQ(fs::last_write_time(cache() / setUp / "user"), setUpAt)
        << "the template was set up again";

    // An office that has been through its first session knows its extensions.
    const fs::path synchronized = fs::path("user") / "extensions" / "shared" / "lastsynchronized";
    EXPECT_FALSE(fs::exists(cache() / setUp / synchronized));
    const struct {
        std::string kind;
        bool headless;
    } kinds[] = {{"headless", true}, {"shown", false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const fs::path before = newProfile(k.kind + "-before");
        spreadsheet::fillProfile(runOf(before), launcher, k.headless);
        EXPECT_FALSE(fs::exists(before / synchronized)) << "filled from another kind's template";

        // Where an earlier version kept the profile of a user's first session.
        const fs::path usersSession = cache() / named(setUp, k.kind);
        fs::create_directories(usersSession / "user");
        std::ofstream(usersSession / "user" / "registrymodifications.xcu") << "the user's";
        std::vector<std::string> expected = templates();
        std::erase(expected, usersSession.filename().string());
        const std::string whole = named(setUp, "whole-" + k.kind);
        expected.push_back(whole);
        std::sort(expected.begin(), expected.end());

        spreadsheet::makeTemplates(newRun(), launcher, k.headless);
        EXPECT_EQ(templates(), expected)
            << "the session's template, and nothing of the user's nor of its making";
        const fs::path made = cache() / whole / "user";
        EXPECT_FALSE(fs::exists(made / ".lock")) << "the office did not end normally";
        EXPECT_TRUE(fs::exists(cache() / whole / synchronized));
        EXPECT_TRUE(somethingBelowHolds(made, "CalcWindowState")) << "no document window shown";
        EXPECT_FALSE(placesWindows(made / "registrymodifications.xcu"))
            << "later offices would open their window otherwise than a new office";

        const fs::path after = newProfile(k.kind + "-after");
        spreadsheet::fillProfile(runOf(after), launcher, k.headless);
        EXPECT_TRUE(fs::exists(after / synchronized)) << "not filled from the whole session";
        const auto madeAt = fs::last_write_time(made);
        spreadsheet::makeTemplates(newRun(), launcher, k.headless);
        EXPECT_EQ(fs::last_write_time(made), madeAt) << "made again";
    }
}

TEST_F(ProfileTemplate, AUserSessionLeavesNoTraceInTheTemplatesNorInLaterProfiles) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const std::string marker = "releve-des-crateres-" + std::to_string(getpid());
    const fs::path workbook = root / (marker + ".ods");
    std::string pipeName;
    {
        // The user's office, started as an export starts it, saves a workbook.
        spreadsheet::CalcOffice office(OFFICE_WATCH, spreadsheet::officeLauncher(), true);
        pipeName = office.process().pipeName();
        office.setVisible(true);
        const auto document = office.addDocument();
        office.writeCell(1, 1, "dia");
        css::uno::Reference<css::frame::XStorable>(document, css::uno::UNO_QUERY_THROW)
            ->storeAsURL(rtl::OUString::createFromAscii(spreadsheet::fileUrl(workbook).c_str()),
                         {});
        // Released: its watcher ends it, then makes the template of a whole session.
    }
    ASSERT_TRUE(fs::exists(workbook));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (aProcessNames(pipeName) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(aProcessNames(pipeName)) << "the office or its watcher did not end";

    ASSERT_EQ(templates().size(), 2u) << "the first template and the whole session's";
    EXPECT_TRUE(templates().back().ends_with("-whole-headless")) << templates().back();
    EXPECT_FALSE(somethingBelowHolds(cache(), marker));
    const fs::path later = newProfile("later");
    spreadsheet::fillProfile(runOf(later), spreadsheet::officeLauncher(), true);
    EXPECT_FALSE(fs::is_empty(later));
    EXPECT_FALSE(somethingBelowHolds(later, marker));
}

TEST_F(ProfileTemplate, ASessionThatFailsLeavesNoTemplate) {
    // An office that sets its profile up, then ends at once instead of answering.
    const std::string launcher = standInLauncher(root / "program");
    setenv("FAKE_OFFICE_SETS_UP", "1", 1);
    setenv("FAKE_OFFICE_REPORT", (root / "report").c_str(), 1);

    spreadsheet::fillProfile(runOf(newProfile("first")), launcher, false);
    ASSERT_EQ(templates().size(), 1u);
    const std::vector<std::string> setUp = templates();
    spreadsheet::makeTemplates(newRun(), launcher, false);
    EXPECT_EQ(templates(), setUp) << "a template, or what was making it, was left";
}

TEST_F(ProfileTemplate, LeavesTheProfileEmptyWhereNoTemplateCanBeHad) {
    const struct {
        const char* name;
        std::string launcher;
        bool withCache;
    } cases[] = {
        {"a launcher of no known office", FAKE_OFFICE, true},
        {"no cache folder", spreadsheet::officeLauncher(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withCache) {
            unsetenv("XDG_CACHE_HOME");
            setenv("HOME", "relative", 1);
        }
        const fs::path profile = newProfile(c.name);
        spreadsheet::fillProfile(runOf(profile), c.launcher, true);
        EXPECT_TRUE(fs::is_empty(profile));
        spreadsheet::makeTemplates(newRun(), c.launcher, true);
        EXPECT_TRUE(templates().empty());
    }
}

namespace {

// A damage done to a template in the cache (its folder given), as a full disk,
// a crash or a hand may do it, or a template kept by an earlier version.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const fs::path settingsFile = fs::path("user") / "registrymodifications.xcu";

const Damage damages[] = {
    {"SettingsCutShort",
     [](const fs::path& t) {
         fs::resize_file(t / settingsFile, fs::file_size(t / settingsFile) / 2);
     }},
    {"SettingsChanged",
     [](const fs::path& t) {
         std::string settings = fileContent(t / settingsFile);
         settings[settings.size() / 2] ^= 1;
         std::ofstream(t / settingsFile, std::ios::trunc) << settings;
     }},
    {"SettingsLost", [](const fs::path& t) { fs::remove(t / settingsFile); }},
    {"StrayFile", [](const fs::path& t) { std::ofstream(t / "user" / "stray") << "stray"; }},
    {"KeptByAnEarlierVersion", [](const fs::path& t) { fs::remove(t / "scopelune-manifest"); }},
    {"SettingsMadeReadOnly",
     [](const fs::path& t) {
         fs::permissions(t / settingsFile, fs::perms::owner_read, fs::perm_options::replace);
     }},
    // Read through the link, the record would match.
    {"RecordALinkToACopy",
     [](const fs::path& t) {
         const fs::path copy = t.parent_path().parent_path() / "record-elsewhere";
         fs::copy_file(t / "scopelune-manifest", copy);
         fs::remove(t / "scopelune-manifest");
         fs::create_symlink(copy, t / "scopelune-manifest");
     }},
};

class DamagedTemplate : public ProfileTemplate, public testing::WithParamInterface<Damage> {};

} // namespace

TEST_P(DamagedTemplate, IsSetAsideAndMadeAgainAsWhereThereIsNone) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const std::string launcher = spreadsheet::officeLauncher();
    spreadsheet::fillProfile(runOf(newProfile("first")), launcher, true);
    ASSERT_EQ(templates().size(), 1u);
    const std::string name = templates().front();
    const fs::path made = cache() / name;
    const std::string sound = fileContent(made / settingsFile);
    ASSERT_FALSE(sound.empty());
    GetParam().apply(made);

    const fs::path later = newProfile("later");
    spreadsheet::fillProfile(runOf(later), launcher, true);

    EXPECT_EQ(templates(), std::vector<std::string>{name})
        << "one template in the damaged one's place, and nothing of its making";
    // What each damage undid is back, and the record of a sound template.
    EXPECT_EQ(fileContent(made / settingsFile), sound);
    EXPECT_FALSE(fs::exists(made / "user" / "stray"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made / "scopelune-manifest")));
    EXPECT_NE(fs::status(made / settingsFile).permissions() & fs::perms::owner_write,
              fs::perms::none);
    EXPECT_EQ(fileContent(later / settingsFile), sound) << "the profile was not filled from it";
    const auto remadeAt = fs::last_write_time(made / "user");
    spreadsheet::fillProfile(runOf(newProfile("again")), launcher, true);
    EXPECT_EQ(fs::last_write_time(made / "user"), remadeAt) << "made again once more";
}

INSTANTIATE_TEST_SUITE_P(, DamagedTemplate, testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTemplate, ADamagedFirstTemplateIsMadeAgainOnceEvenBesideASoundWholeOne) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const std::string launcher = spreadsheet::officeLauncher();
    spreadsheet::fillProfile(runOf(newProfile("first")), launcher, true);
    spreadsheet::makeTemplates(newRun(), launcher, true);
    ASSERT_EQ(templates().size(), 2u);
    const fs::path first = cache() / templates().front();
    ASSERT_TRUE(first.string().ends_with("-first")) << first;
    const std::string sound = fileContent(first / settingsFile);
    fs::resize_file(first / settingsFile, 10);

    const fs::path next = newProfile("next");
    spreadsheet::fillProfile(runOf(next), launcher, true);
    EXPECT_TRUE(fs::exists(next / "user" / "extensions" / "shared" / "lastsynchronized"))
        << "not filled from the sound template of a whole session";
    // Made again once the export's office has ended.
    spreadsheet::makeTemplates(newRun(), launcher, true);
    EXPECT_EQ(templates().size(), 2u);
    EXPECT_EQ(fileContent(first / settingsFile), sound);
    const auto remadeAt = fs::last_write_time(first / "user");
    spreadsheet::fillProfile(runOf(newProfile("again")), launcher, true);
    spreadsheet::makeTemplates(newRun(), launcher, true);
    EXPECT_EQ(fs::last_write_time(first / "user"), remadeAt) << "made again once more";
}

TEST_F(ProfileTemplate, AProfileAnOfficeLeftLockedBecomesNoTemplate) {
    const std::string launcher = standInLauncher(root / "program");
    setenv("FAKE_OFFICE_SETS_UP", "locked", 1);
    setenv("FAKE_OFFICE_REPORT", (root / "report").c_str(), 1);
    const fs::path profile = newProfile("first");
    spreadsheet::fillProfile(runOf(profile), launcher, false);
    EXPECT_TRUE(templates().empty());
    EXPECT_TRUE(fs::is_empty(profile));
}

TEST_F(ProfileTemplate, AProfileCopiedInPartIsEmptiedAgain) {
    const std::string launcher = standInLauncher(root / "program");
    setenv("FAKE_OFFICE_SETS_UP", "1", 1);
    setenv("FAKE_OFFICE_REPORT", (root / "report").c_str(), 1);
    spreadsheet::fillProfile(runOf(newProfile("first")), launcher, false);
    ASSERT_EQ(templates().size(), 1u);
    // A template of a small file and a large one, sound as made.
    const fs::path made = cache() / templates().front();
    std::ofstream(made / "user" / "a-small") << "small";
    std::ofstream(made / "user" / "z-large") << std::string(1 << 20, 'x');
    ASSERT_TRUE(spreadsheet::writeManifest(made));

    // Copied where no file may grow past 64 KiB, as on a disk that fills up.
    const fs::path profile = newProfile("cut");
    const pid_t copier = fork();
    if (copier == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 16, 1 << 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        spreadsheet::fillProfile(runOf(profile), launcher, false);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(copier, &status, 0), copier);
    EXPECT_TRUE(fs::is_empty(profile)) << "a profile half copied was kept";
    const fs::path whole = newProfile("whole");
    spreadsheet::fillProfile(runOf(whole), launcher, false);
    EXPECT_EQ(fs::file_size(whole / "user" / "z-large"), 1u << 20);
}

TEST_F(ProfileTemplate, ADamagedTemplateOfAWholeSessionIsMadeAgain) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const std::string launcher = spreadsheet::officeLauncher();
    spreadsheet::fillProfile(runOf(newProfile("first")), launcher, true);
    spreadsheet::makeTemplates(newRun(), launcher, true);
    ASSERT_EQ(templates().size(), 2u);
    const fs::path whole = cache() / templates().back();
    ASSERT_TRUE(whole.string().ends_with("-whole-headless")) << whole;
    fs::resize_file(whole / settingsFile, 10);

    // The next export's office starts from the first template, and the whole
    // session's is made again after it.
    const fs::path next = newProfile("next");
    spreadsheet::fillProfile(runOf(next), launcher, true);
    EXPECT_FALSE(fs::exists(whole));
    EXPECT_GT(fs::file_size(next / settingsFile), 10u);
    spreadsheet::makeTemplates(newRun(), launcher, true);
    EXPECT_EQ(templates().size(), 2u);
    EXPECT_GT(fs::file_size(whole / settingsFile), 10u);
    EXPECT_TRUE(somethingBelowHolds(whole / "user", "CalcWindowState"));
}
