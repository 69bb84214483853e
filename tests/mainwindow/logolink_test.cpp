/*
 * Clicks the logo with a fake xdg-open in place and checks which address it was run with, or that
 * a missing program leaves the window as it was. The fake has to exist before the click, since the
 * click is what starts the program.
 */
#include "fakexdgopen.h"
#include "windowdriver.h"

#include "measurements.h"
#include "timage.h"
#include "tstatusbar.h"
#include "weblink.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::vector<std::string>>;

// Reads row 1, the first measurement, from the measurements object and not from the table widget.
std::vector<std::string> firstRow(WindowDriver& driver) {
    std::vector<std::string> texts;
    for (int column = 0; column < 4; ++column) {
        texts.push_back(driver.form().measurements().cell(column, 1));
    }
    return texts;
}

void clickLogo(WindowDriver& driver) {
    TImage* logo = driver.form().Image1;
    driver.click(logo, logo->rect().center());
}

TEST(LogoLink, AClickOnTheLogoOpensTheHomePage) {
    FakeXdgOpen xdgOpen;
    WindowDriver driver;
    clickLogo(driver);
    // The program may run only after the click has returned, so the run is waited for before its
    // arguments are read.
    ASSERT_TRUE(xdgOpen.waitForRuns(1));
    EXPECT_EQ(xdgOpen.runs(), (Runs{{std::string("http://") + homepage}}));
    EXPECT_TRUE(driver.boxes().empty());
}

TEST(LogoLink, WithoutXdgOpenNothingChangesAndNothingIsShown) {
    WindowDriver driver;
    // One measurement is made first, so that there is a row and a count that could change.
    driver.drag({100, 100}, {130, 140});
    const std::vector<std::string> rowBefore = firstRow(driver);
    const QString countBefore = driver.form().bar->PanelText(2);

    FakeXdgOpen xdgOpen(FakeXdgOpen::Kind::Missing);
    clickLogo(driver);

    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(firstRow(driver), rowBefore);
    EXPECT_EQ(driver.form().bar->PanelText(2), countBefore);
    EXPECT_EQ(driver.form().measurements().markcount(), 1);
    EXPECT_TRUE(driver.form().isVisible());
}

} // namespace
