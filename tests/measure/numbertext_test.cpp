/*
 * Checks the conversions between numbers and the texts shown to the user: diameters, integers,
 * crater counts and positions. Tables of values feed the parameterised tests, and the rest compare
 * single results directly. Failed conversions are checked by their exact French message.
 */
#include "conversionerror.h"
#include "numbertext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace measure::test {
namespace {

struct DiameterCase {
    double value;
    const char* withPoint;
    const char* withComma;
    // GoogleTest finds this by its name and uses it to show a case as its expected text.
    friend void PrintTo(const DiameterCase& c, std::ostream* os) { *os << c.withPoint; }
};

class DiameterText : public ::testing::TestWithParam<DiameterCase> {};

TEST_P(DiameterText, RoundsToOneDecimalWithTheSeparatorGiven) {
    const DiameterCase& c = GetParam();
    EXPECT_EQ(formatDiameter(c.value, "."), c.withPoint);
    EXPECT_EQ(formatDiameter(c.value, ","), c.withComma);
}

// 0.96 and 9.96 check that rounding carries into the whole part, the latter gaining a digit.
INSTANTIATE_TEST_SUITE_P(
    Values, DiameterText,
    ::testing::Values(DiameterCase{0.0, "0.0", "0,0"}, DiameterCase{1.0, "1.0", "1,0"},
                      DiameterCase{std::sqrt(2.0), "1.4", "1,4"},
                      DiameterCase{std::sqrt(5.0), "2.2", "2,2"}, DiameterCase{0.96, "1.0", "1,0"},
                      DiameterCase{0.04, "0.0", "0,0"}, DiameterCase{9.96, "10.0", "10,0"},
                      // no grouping, though French groups thousands
                      DiameterCase{2828.427, "2828.4", "2828,4"}));

// The separator here takes two bytes in UTF-8, so code that handled it as a single char would
// fail.
TEST(DiameterText, TakesASeparatorOfSeveralCharacters) {
    EXPECT_EQ(formatDiameter(166.21, "\u066B"), "166\u066B2");
}

TEST(IntegerText, ConvertsBothWays) {
    EXPECT_EQ(intToStr(0), "0");
    EXPECT_EQ(intToStr(-3), "-3");
    EXPECT_EQ(intToStr(20000), "20000");
    EXPECT_EQ(strToInt("13"), 13);
    EXPECT_EQ(strToInt("-3"), -3);
    EXPECT_EQ(strToInt("2010"), 2010);
}

class NotAnInteger : public ::testing::TestWithParam<const char*> {};

TEST_P(NotAnInteger, FailsWithTheToolkitMessage) {
    const std::string text = GetParam();
    try {
        strToInt(text);
        // Reached only if nothing was thrown; without it a wrongly accepted text would pass.
        FAIL() << "'" << text << "' was converted";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "'" + text + "' n'est pas une valeur enti\u00e8re correcte");
    }
}

// The last text is all digits but too large for a 32-bit int, so overflow must fail like any other
// bad text.
INSTANTIATE_TEST_SUITE_P(Texts, NotAnInteger,
                         ::testing::Values("", "abc", "12x", "1.5", "5,0", " ", "99999999999"));

// French uses the singular for 0 as well as for 1.
TEST(CraterCountText, SingularUpToOne) {
    EXPECT_EQ(craterCountText(0), "0 crat\u00e8re");
    EXPECT_EQ(craterCountText(1), "1 crat\u00e8re");
    EXPECT_EQ(craterCountText(2), "2 crat\u00e8res");
    EXPECT_EQ(craterCountText(200), "200 crat\u00e8res");
}

TEST(PositionText, TwoSpacesBeforeY) {
    EXPECT_EQ(positionText(12, 7), "x: 12  y: 7");
    EXPECT_EQ(positionText(-4, 2005), "x: -4  y: 2005");
}

} // namespace
} // namespace measure::test
