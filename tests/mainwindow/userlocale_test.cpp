// The user's number conventions reach the table: started as the program starts
// the toolkit, in a French user's session, a measured diameter shows with the
// decimal comma. This test program has a main of its own, which starts the
// toolkit through the application object rather than with a bare QApplication.
#include "scopedlocale.h"
#include "systemtexts.h"
#include "windowdriver.h"

#include "tapplication.h"
#include "tstringgrid.h"

#include <gtest/gtest.h>

namespace {

TEST(UserLocale, TheDiameterShowsTheDecimalSeparatorOfTheUsersLocale) {
    {
        const ScopedLocale probe(LC_ALL, frenchLocaleName);
        if (!probe.ok()) {
            GTEST_SKIP() << "the French locale " << frenchLocaleName << " is not installed";
        }
    }
    WindowDriver window;

    window.drag({100, 100}, {130, 140});

    EXPECT_EQ(window.form().gril->Cells(2, 1).toStdString(), "50,0");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application->Initialize(argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
