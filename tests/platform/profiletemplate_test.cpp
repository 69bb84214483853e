// New office profiles filled from a template made once for the installed office.

#include "platform/spreadsheet/officeinstallation.h"
#include "platform/spreadsheet/profiletemplate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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

TEST_F(ProfileTemplate, IsMadeOnceAndCopiedIntoEveryNewProfile) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    const fs::path first = newProfile("first");
    spreadsheet::fillProfile(first, spreadsheet::officeLauncher());
    ASSERT_EQ(templates().size(), 1u) << "one template, and nothing left of its making";
    const fs::path made = templates().front();
    EXPECT_TRUE(fs::exists(first / "user" / "registrymodifications.xcu"));
    EXPECT_EQ(fs::status(root / "cache" / "scopelune").permissions() & fs::perms::all,
              fs::perms::owner_all)
        << "the cache folder is the user's own";

    const auto madeAt = fs::last_write_time(made / "user");
    const fs::path second = newProfile("second");
    spreadsheet::fillProfile(second, spreadsheet::officeLauncher());
    EXPECT_EQ(templates(), std::vector<fs::path>{made});
    EXPECT_EQ(fs::last_write_time(made / "user"), madeAt) << "the template was made again";
    EXPECT_TRUE(fs::exists(second / "user" / "registrymodifications.xcu"));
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
        spreadsheet::fillProfile(profile, c.launcher);
        EXPECT_TRUE(fs::is_empty(profile));
        EXPECT_TRUE(templates().empty());
    }
}
