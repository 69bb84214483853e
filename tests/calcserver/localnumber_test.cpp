/*
 * Runs numberWithSeparator over a table of texts, each with the decimal separator of a locale, and
 * expects either the number or nothing at all, never the part of a text that could be read.
 */
#include "calcserver/localnumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using spreadsheet::numberWithSeparator;

TEST(LocalNumber, ReadsOnlyWholeNumbersWithTheLocaleSeparator) {
    // The last separator is a no-break space, two bytes in UTF-8, so a separator may be longer
    // than one char.
    const struct {
        const char* text;
        const char* separator;
        std::optional<double> number;
    } cases[] = {
        {"13", ",", 13},
        {"5,0", ",", 5.0},
        {"-3", ",", -3},
        {"+2,25", ",", 2.25},
        {"5.0", ".", 5.0},
        {"5.0", ",", std::nullopt},
        {"5,0", ".", std::nullopt},
        {"", ",", std::nullopt},
        {"1,", ",", std::nullopt},
        {",5", ",", std::nullopt},
        {"-", ",", std::nullopt},
        {"12 mm", ",", std::nullopt},
        {" 12", ",", std::nullopt},
        {"1e3", ",", std::nullopt},
        {"0x10", ",", std::nullopt},
        {"inf", ",", std::nullopt},
        {"1,2,3", ",", std::nullopt},
        {"1\xC2\xA0"
         "5",
         "\xC2\xA0", 1.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberWithSeparator(c.text, c.separator), c.number) << '"' << c.text << '"';
    // About 1e400, where a double ends near 1.8e308: the result is no number, not infinity.
    EXPECT_EQ(numberWithSeparator(std::string(400, '9'), ","), std::nullopt) << "beyond a double";
}
