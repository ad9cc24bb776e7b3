#include "DisplayTextMatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LikePatternMatcher.h"
#include "StartsWithMatcher.h"
#include "ValueComparison.h"

namespace clavix::testing {
namespace {

// Integers as floats can hold them, at the edges of what shows as integer digits.
const std::vector<std::int64_t> kIntegers{0,
                                          5,
                                          12,
                                          120,
                                          100,
                                          1234567,
                                          999999999999999,
                                          9007199254740991,
                                          -9007199254740991,
                                          -1,
                                          -12,
                                          -120,
                                          -999999999999999,
                                          -32768,
                                          32767};

// Deciding an integer from its value must give what its display text gives.
TEST(DisplayTextMatcher, integersMatchAsTheirDisplayTextsDo) {
    const std::vector<QString> searchTexts{"",
                                           "-",
                                           "1",
                                           "12",
                                           "120",
                                           "0",
                                           "05",
                                           "-1",
                                           "-0",
                                           "1.",
                                           "x",
                                           "--1",
                                           "1-",
                                           "9999999999999999",
                                           "90071992547409911",
                                           "9007199254740991",
                                           "999999999999999",
                                           QString::fromUtf8("\u0661")};
    const std::vector<QString> patterns{
        "%",    "_",     "1%",     "%2",  "%2%",
        "-%",   "1_",    "__",     "12",  "%0%0",
        "-_2%", "",      "%9_9%9", "1.%", QString::fromUtf8("1\u00e9%"),
        "%%",   "_%_%_", "%-32768"};
    for (const std::int64_t integer : kIntegers) {
        const QString shown = displayText(Value::number(static_cast<double>(integer)));
        for (const QString& text : searchTexts) {
            EXPECT_EQ(StartsWithMatcher(text).integer(integer),
                      shown.startsWith(text, Qt::CaseInsensitive))
                << shown.toStdString() << " starts with " << text.toStdString();
        }
        for (const QString& pattern : patterns) {
            EXPECT_EQ(LikePatternMatcher(pattern).integer(integer), likeMatches(shown, pattern))
                << shown.toStdString() << " LIKE " << pattern.toStdString();
        }
    }
}

// A test that counts the display texts it is given.
struct CountingTest {
    static constexpr bool kCachesIntegers = true;
    int* texts;
    bool operator()(const QString& shown) const {
        ++*texts;
        return shown.startsWith(QLatin1Char('1'));
    }
    bool integer(std::int64_t number) const { return std::to_string(number).starts_with('1'); }
};

// A column of a million distinct order numbers must not make a million texts, and a date
// column one per distinct day.
TEST(DisplayTextMatcher, makesNoTextForAnIntegerAndOneForEachOtherValue) {
    std::vector<Press> presses;
    for (int row = 0; row < 300; ++row) {
        presses.push_back({.date = row % 50 == 0 ? Value() : day(2026, 12, 1 + row % 3),
                           .emp = small(row - 150),
                           .billNo = row % 3 == 0 ? number(0.5 + row % 2) : number(row),
                           .tranId = number(row % 2 == 0 ? -0.0 : 9007199254740992.0)});
    }
    auto table = makeSessionTable(presses);
    const BoundColumns columns(*table);
    // The texts made, and whether the matches are those the display texts give.
    const auto run = [&columns](int column) {
        int texts = 0;
        bool right = true;
        DisplayTextMatcher matcher(columns, column, CountingTest{&texts});
        for (std::size_t row = 0; row < columns.recordCount(); ++row) {
            const Column& data = *columns.column(column);
            const bool expected =
                !data.isNull(row) && displayText(data, row).startsWith(QLatin1Char('1'));
            right = right && matcher(row) == expected;
        }
        return std::pair{texts, right};
    };
    // 0.5 and 1.5 need their texts, the integers none.
    EXPECT_EQ(run(kOrderNo), (std::pair{2, true}));
    EXPECT_EQ(run(kEmpNo), (std::pair{0, true}));
    // Three days and the null.
    EXPECT_EQ(run(kDate), (std::pair{4, true}));
    // -0 shows as the integer 0; 2^53 is past the numbers shown as integer digits.
    EXPECT_EQ(run(kTransNo), (std::pair{1, true}));
}

}  // namespace
}  // namespace clavix::testing
