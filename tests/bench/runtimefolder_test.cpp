/*
 * Checks which environment RuntimeFolder adds for the benchmark sides: a private folder of its
 * own, removed with the object, when XDG_RUNTIME_DIR is unset, and nothing when it is set. Each
 * test fixes the variable before it constructs the RuntimeFolder.
 */
#include "runtimefolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace bench;
namespace fs = std::filesystem;

namespace {

// Sets or unsets XDG_RUNTIME_DIR for the life of the object, as the
// runner's environment would.
class ScopedRuntimeVariable {
public:
    explicit ScopedRuntimeVariable(const char* value) {
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        if (const char* former = std::getenv(name))
            former_ = former;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedRuntimeVariable() { former_ ? setenv(name, former_->c_str(), 1) : unsetenv(name); }
    ScopedRuntimeVariable(const ScopedRuntimeVariable&) = delete;
    ScopedRuntimeVariable& operator=(const ScopedRuntimeVariable&) = delete;

private:
    static constexpr const char* name = "XDG_RUNTIME_DIR";
    // Empty when the variable was unset, so that the destructor unsets it again instead of leaving
    // it set to "".
    std::optional<std::string> former_;
};

} // namespace

// Qt takes a run-time folder only when its owner alone may enter it.
TEST(RuntimeFolder, GivesTheSidesAPrivateFolderWhereTheRunnerHasNone) {
    const ScopedRuntimeVariable none(nullptr);
    // Kept outside the block, to look for the folder after its owner has gone.
    fs::path made;
    {
        const RuntimeFolder runtime;
        const auto added = runtime.environment();
        ASSERT_EQ(added.size(), 1u);
        const std::string prefix = "XDG_RUNTIME_DIR=";
        ASSERT_EQ(added[0].rfind(prefix, 0), 0u) << added[0];
        made = added[0].substr(prefix.size());
        ASSERT_TRUE(fs::is_directory(made)) << made;
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    EXPECT_FALSE(fs::exists(made)) << made << " stayed";
}

TEST(RuntimeFolder, PassesTheRunnersOwnOn) {
    const ScopedRuntimeVariable own(testing::TempDir().c_str());
    const RuntimeFolder runtime;
    EXPECT_TRUE(runtime.environment().empty());
}
