// New office profiles filled from templates of the installed office: one it sets
// up, then the profile of the first whole session.

#include "platform/spreadsheet/officeinstallation.h"
#include "platform/spreadsheet/profiletemplate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test works in a folder named after the process id, and XDG_CACHE_HOME points into it, so
// the templates counted here are the test's own and not those in the user's real cache.
class ProfileTemplate : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("profiletemplate-" + std::to_string(getpid()));
        // A folder left behind under the same process id would bring its old templates into the
        // counts.
        fs::remove_all(root);
        fs::create_directories(root / "cache");
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        if (const char* home = std::getenv("HOME"))
            savedHome = home;
    }
    void TearDown() override {
        unsetenv("XDG_CACHE_HOME");
        // One test overwrites HOME. TearDown also runs after a failed assertion, so the change
        // does not reach the next test.
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(root);
    }

    fs::path newProfile(const std::string& name) {
        fs::create_directories(root / name);
        return root / name;
    }
    // The templates in the cache folder.
    std::vector<fs::path> templates() {
        std::vector<fs::path> found;
        // The folder is not there until a first template is made, and directory_iterator throws on
        // a missing path. Every entry counts, half-made ones included, which is how a leftover
        // shows up as a wrong count.
        if (fs::exists(root / "cache" / "scopelune")) {
            for (const auto& entry : fs::directory_iterator(root / "cache" / "scopelune"))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path root;
    std::string savedHome;
};

} // namespace

TEST_F(ProfileTemplate, IsSetUpOnceAndThenKeptFromTheFirstWholeSession) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const std::string launcher = spreadsheet::officeLauncher();
    const fs::path first = newProfile("first");
    spreadsheet::fillProfile(first, launcher, false);
    ASSERT_EQ(templates().size(), 1u) << "one template, and nothing left of its making";
    const fs::path setUp = templates().front();
    EXPECT_TRUE(fs::exists(first / "user" / "registrymodifications.xcu"));
    EXPECT_EQ(fs::status(root / "cache" / "scopelune").permissions() & fs::perms::all,
              fs::perms::owner_all)
        << "the cache folder is the user's own";
    // A folder's time changes when entries are added to it or removed, so an equal time after the
    // second fill shows that the template was reused.
    const auto setUpAt = fs::last_write_time(setUp / "user");
    spreadsheet::fillProfile(newProfile("second"), launcher, false);
    EXPECT_EQ(templates(), std::vector<fs::path>{setUp});
    EXPECT_EQ(fs::last_write_time(setUp / "user"), setUpAt) << "the template was set up again";

    // An office still running (its lock in place) leaves no template.
    std::ofstream(first / "user" / ".lock") << "running";
    // The temporary stream above is closed at the end of its statement, so the lock is on disk
    // before this call looks at the profile.
    spreadsheet::keepAsTemplate(first, launcher, false);
    EXPECT_EQ(templates().size(), 1u);
    fs::remove(first / "user" / ".lock");

    // The first whole session of its kind is kept, and serves the next profiles.
    std::ofstream(first / "user" / "session") << "one";
    // The "session" file marks this profile: a later profile that holds it was filled from this
    // one and not from the template first set up.
    spreadsheet::keepAsTemplate(first, launcher, false);
    EXPECT_EQ(templates().size(), 2u);
    EXPECT_TRUE(fs::exists(first / "user" / "session")) << "the profile itself is left alone";
    const fs::path third = newProfile("third");
    spreadsheet::fillProfile(third, launcher, false);
    EXPECT_TRUE(fs::exists(third / "user" / "session"));
    // Not for an office without a display, and only once.
    spreadsheet::fillProfile(newProfile("headless"), launcher, true);
    EXPECT_FALSE(fs::exists(root / "headless" / "user" / "session"));
    std::ofstream(third / "user" / "session") << "two";
    // The third profile now says "two" while the kept template says "one". Had this call replaced
    // the template, the fourth profile would read "two".
    spreadsheet::keepAsTemplate(third, launcher, false);
    const fs::path fourth = newProfile("fourth");
    spreadsheet::fillProfile(fourth, launcher, false);
    std::string kept;
    std::ifstream(fourth / "user" / "session") >> kept;
    EXPECT_EQ(kept, "one");
    EXPECT_EQ(templates().size(), 2u);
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
    // The case without a cache folder must stay last, as its changes to the environment are undone
    // only in TearDown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withCache) {
            unsetenv("XDG_CACHE_HOME");
            setenv("HOME", "relative", 1);
        }
        const fs::path profile = newProfile(c.name);
        spreadsheet::fillProfile(profile, c.launcher, true);
        EXPECT_TRUE(fs::is_empty(profile));
        // With a "user" folder the profile is no longer empty, so an empty profile cannot be the
        // reason that nothing is kept.
        fs::create_directories(profile / "user");
        spreadsheet::keepAsTemplate(profile, c.launcher, true);
        EXPECT_TRUE(templates().empty());
    }
}
