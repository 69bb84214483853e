// On Linux and other POSIX systems the user's number format is the process
// locale's LC_NUMERIC, which the user's environment sets at start.
#include "decimalseparator.h"
#include "scopedlocale.h"
#include "systemtexts.h"

#include <gtest/gtest.h>

TEST(UserDecimalSeparator, FollowsLcNumericAtEachCall) {
    ScopedLocale french(LC_NUMERIC, frenchLocaleName);
    ASSERT_TRUE(french.ok()) << "the French locale " << frenchLocaleName << " is not installed";
    EXPECT_EQ(userDecimalSeparator(), ",");
    {
        ScopedLocale c(LC_NUMERIC, "C");
        EXPECT_EQ(userDecimalSeparator(), ".");
    }
    EXPECT_EQ(userDecimalSeparator(), ",");
}

TEST(UserDecimalSeparator, IgnoresTheOtherCategories) {
    ScopedLocale numbers(LC_NUMERIC, "C");
    ScopedLocale rest(LC_MONETARY, frenchLocaleName);
    ASSERT_TRUE(rest.ok()) << "the French locale " << frenchLocaleName << " is not installed";
    EXPECT_EQ(userDecimalSeparator(), ".");
}
