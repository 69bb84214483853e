// On Windows the user's number format is what the region settings say for the
// user, not the defaults the C runtime keeps for the locale's name. The tests
// run as a French user with the settings untouched (winerun.sh); the end-to-end
// test of the user's own decimal symbol changes them in a wine prefix of its own.
#include "decimalseparator.h"
#include "scopedlocale.h"

#include <windows.h>

#include <gtest/gtest.h>

TEST(UserDecimalSeparator, IsTheRegionSettingsWhateverTheCRuntimeLocale) {
    ASSERT_EQ(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())), LANG_FRENCH)
        << "the tests run as a French user";
    EXPECT_EQ(userDecimalSeparator(), ",");
    ScopedLocale c(LC_ALL, "C");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(userDecimalSeparator(), ",");
    ScopedLocale english(LC_ALL, "English_United States.1252");
    EXPECT_EQ(userDecimalSeparator(), ",");
}
