/*
 * Tests openurl and the built-in homepage address, with a FakeXdgOpen that records the addresses
 * it is run with. The fake has to exist before openurl is called, and a test waits for the
 * expected number of runs before it compares them. Most of the behaviour is laid down in a table
 * pairing an address with what must reach the browser.
 */
#include "fakexdgopen.h"
#include "weblink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Runs = std::vector<std::vector<std::string>>;

struct AddressCase {
    const char* name;
    std::string address;
    std::string opened; // what reaches the browser; empty when refused
};

// GoogleTest finds this by its name and prints the case name in its messages instead of the bytes
// of the structure.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

// The longest address the shell is given, the prefix included.
const std::string longest = std::string(longestAddress - 7, 'a');

const AddressCase addressCases[] = {
    {"BuiltIn", homepage, std::string("http://") + homepage},
    {"CapitalScheme", "HTTP://Example.ORG/Page", "HTTP://Example.ORG/Page"},
    {"SchemeFurtherOn", "example.org/go?to=http://other.org/",
     "example.org/go?to=http://other.org/"},
    {"MixedCaseFurtherOn", "example.org/go?to=hTtP://other.org/",
     "example.org/go?to=hTtP://other.org/"},
    {"Https", "https://example.org/", "http://https://example.org/"},
    {"Empty", "", "http://"},
    {"Longest", longest, "http://" + longest},
    {"OneTooLong", longest + "a", ""},
    {"WithSchemeOneTooLong", "http://" + longest + "a", ""},
};

class OpenUrlTest : public testing::TestWithParam<AddressCase> {};

TEST_P(OpenUrlTest, HandsTheCompletedAddressToXdgOpen) {
    const AddressCase& c = GetParam();
    FakeXdgOpen xdgOpen;
    const std::string given = c.address;

    const bool opened = openurl(given);

    // openurl must leave the caller's string as it was, even when it puts the prefix in front.
    EXPECT_EQ(given, c.address);
    if (c.opened.empty()) {
        EXPECT_FALSE(opened);
        // The shell was never called: a later open is the only run recorded.
        ASSERT_TRUE(openurl("later.example.org"));
        ASSERT_TRUE(xdgOpen.waitForRuns(1));
        EXPECT_EQ(xdgOpen.runs(), (Runs{{"http://later.example.org"}}));
    } else {
        EXPECT_TRUE(opened);
        ASSERT_TRUE(xdgOpen.waitForRuns(1));
        EXPECT_EQ(xdgOpen.runs(), (Runs{{c.opened}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrlTest, testing::ValuesIn(addressCases),
                         [](const testing::TestParamInfo<AddressCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(OpenUrl, FalseWhenXdgOpenIsMissing) {
    FakeXdgOpen xdgOpen(FakeXdgOpen::Kind::Missing);
    EXPECT_FALSE(openurl(homepage));
    EXPECT_TRUE(xdgOpen.runs().empty());
}

TEST(Homepage, IsAnAddressWithoutScheme) {
    const std::string address = homepage;
    EXPECT_FALSE(address.empty());
    // The "BuiltIn" case above relies on this, as it expects the prefix to be added.
    EXPECT_EQ(address.find("://"), std::string::npos);
}

} // namespace
