#include "fakexdgopen.h"
#include "formdriver.h"

#include "measurements.h"
#include "timage.h"
#include "tstatusbar.h"
#include "weblink.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::vector<std::string>>;

TEST(LogoLink, AClickOnTheLogoOpensTheHomePage) {
    FakeXdgOpen xdgOpen;
    FormDriver driver;
    driver.click(driver.form().Image1);
    ASSERT_TRUE(xdgOpen.waitForRuns(1));
    EXPECT_EQ(xdgOpen.runs(), (Runs{{std::string("http://") + homepage}}));
    EXPECT_TRUE(driver.messageBoxes().empty());
}

TEST(LogoLink, WithoutXdgOpenNothingChangesAndNothingIsShown) {
    FormDriver driver;
    driver.drag({100, 100}, {130, 140});
    const std::vector<std::string> rowBefore = driver.row(1);
    const QString countBefore = driver.form().bar->PanelText(2);

    FakeXdgOpen xdgOpen(FakeXdgOpen::Kind::Missing);
    driver.click(driver.form().Image1);

    EXPECT_TRUE(driver.messageBoxes().empty());
    EXPECT_EQ(driver.row(1), rowBefore);
    EXPECT_EQ(driver.form().bar->PanelText(2), countBefore);
    EXPECT_EQ(driver.form().measurements().markcount(), 1);
    EXPECT_TRUE(driver.form().isVisible());
}

} // namespace
