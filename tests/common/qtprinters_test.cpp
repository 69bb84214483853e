// How failures show Qt's texts. Nothing is included for it here: every file of
// the tests gets the printers without asking.
#include <QString>
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One case for the printer. The name also becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Shown {
    const char* name;
    QString text;
    std::string printed;
};

// Found by argument-dependent lookup, so that GoogleTest labels a parameter with its case name.
void PrintTo(const Shown& c, std::ostream* out) {
    *out << c.name;
}

class QStringPrinted : public ::testing::TestWithParam<Shown> {};

TEST_P(QStringPrinted, AsItsTextInQuotes) {
    EXPECT_EQ(::testing::PrintToString(GetParam().text), GetParam().printed);
}

// Expected texts are escaped twice, once by the printer and once for C++: the control character
// 0x01 is printed as a backslash and u0001, so its literal has two backslashes. The last text is
// one character in two UTF-16 units, which must come out joined as four UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, QStringPrinted,
    ::testing::Values(Shown{"Empty", QString(), "\"\""},
                      Shown{"Accented", QStringLiteral("3 cratères"), "\"3 cratères\""},
                      Shown{"QuotesAndBackslashes", QStringLiteral("\"C:\\x\""),
                            "\"\\\"C:\\\\x\\\"\""},
                      Shown{"LineBreaksAndTabs", QStringLiteral("a\nb\r\tc"), "\"a\\nb\\r\\tc\""},
                      Shown{"OtherControls", QStringLiteral("a\x01\x7f"), "\"a\\u0001\\u007f\""},
                      Shown{"BeyondTheBasicPlane", QString::fromUtf8("\xf0\x9f\x8c\x95"),
                            "\"\xf0\x9f\x8c\x95\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QStringListPrinted, AsTheListOfItsTexts) {
    EXPECT_EQ(::testing::PrintToString(QStringList()), "{}");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("x"), QStringLiteral("dia")}),
              "{ \"x\", \"dia\" }");
}

TEST(QtTextsPrinted, InsideOtherValuesToo) {
    EXPECT_EQ(::testing::PrintToString(std::vector<QString>{QStringLiteral("é")}), "{ \"é\" }");
    EXPECT_EQ(::testing::PrintToString(std::pair<QString, int>(QStringLiteral("dia"), 2)),
              "(\"dia\", 2)");
}

// What a failed comparison reports.
std::string failureOf(const QString& expected, const QString& actual) {
    ::testing::TestPartResultArray results;
    {
        // While this reporter lives, a failure goes to results instead of failing the running
        // test.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        EXPECT_EQ(expected, actual);
    }
    // Anything but exactly one failure gives an empty text, in which the searches for the quoted
    // texts fail.
    return results.size() == 1 ? results.GetTestPartResult(0).message() : std::string();
}

TEST(QtTextsPrinted, InTheMessageOfAFailedComparison) {
    const std::string message =
        failureOf(QStringLiteral("Mesures de longueurs"), QStringLiteral("Mesures"));
    EXPECT_NE(message.find("\"Mesures de longueurs\""), std::string::npos) << message;
    // The closing quote keeps this from matching inside the longer text, where a space follows the
    // word.
    EXPECT_NE(message.find("\"Mesures\""), std::string::npos) << message;
    EXPECT_EQ(message.find("object <"), std::string::npos) << message;
}

} // namespace
