/*
 * Runs ShellExecuteA against a fake xdg-open and compares the result code and the arguments the
 * fake recorded. A test makes its FakeXdgOpen before the call and, where a run is expected, waits
 * for it before reading the record, because a successful return does not mean that the program has
 * run yet.
 */
#include "fakexdgopen.h"
#include "windows_seam.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <sys/wait.h>

namespace {

using Runs = std::vector<std::vector<std::string>>;

// The handle returned is really a number: above 32 means started, 32 or less is an error code.
std::uintptr_t shellOpen(const char* verb, const char* file) {
    return reinterpret_cast<std::uintptr_t>(
        ShellExecuteA(nullptr, verb, file, nullptr, nullptr, SW_SHOW));
}

// No child of ours is left running or unreaped.
bool noChildLeft() {
    // waitpid gives 0 for a child still running and its id for one not yet reaped; only -1 with
    // ECHILD means there is none.
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(ShellExecuteA, OpenStartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    FakeXdgOpen xdgOpen;
    // Shell syntax in the address stays text: no shell ever reads it.
    const char* address = "http://example.org/a b;echo $(id)|x&'\"";

    EXPECT_GT(shellOpen("open", address), 32u);
    EXPECT_TRUE(noChildLeft());
    ASSERT_TRUE(xdgOpen.waitForRuns(1));
    EXPECT_EQ(xdgOpen.runs(), (Runs{{address}}));
}

TEST(ShellExecuteA, NoVerbMeansOpen) {
    FakeXdgOpen xdgOpen;
    EXPECT_GT(shellOpen(nullptr, "http://example.org/"), 32u);
    ASSERT_TRUE(xdgOpen.waitForRuns(1));
    EXPECT_EQ(xdgOpen.runs(), (Runs{{"http://example.org/"}}));
}

TEST(ShellExecuteA, OtherVerbsFailWithoutStartingAnything) {
    FakeXdgOpen xdgOpen;
    EXPECT_LE(shellOpen("print", "http://example.org/refused"), 32u);
    EXPECT_LE(shellOpen("edit", "http://example.org/refused"), 32u);

    // A later open is the only run recorded.
    EXPECT_GT(shellOpen("open", "http://example.org/later"), 32u);
    ASSERT_TRUE(xdgOpen.waitForRuns(1));
    EXPECT_EQ(xdgOpen.runs(), (Runs{{"http://example.org/later"}}));
}

TEST(ShellExecuteA, FailsWhenXdgOpenCannotBeStarted) {
    const struct {
        FakeXdgOpen::Kind kind;
        std::uintptr_t expected;
    } cases[] = {
        {FakeXdgOpen::Kind::Missing, std::uintptr_t(SE_ERR_FNF)},
        {FakeXdgOpen::Kind::NotExecutable, std::uintptr_t(SE_ERR_ACCESSDENIED)},
    };
    // Both expected codes lie in the failure range up to 32; comparing them exactly tells a
    // missing program from one that may not be run.
    for (const auto& failure : cases) {
        FakeXdgOpen xdgOpen(failure.kind);
        EXPECT_EQ(shellOpen("open", "http://example.org/"), failure.expected);
        EXPECT_TRUE(noChildLeft());
        EXPECT_TRUE(xdgOpen.runs().empty());
    }
}

} // namespace
