/*
 * Checks displayText, which turns each kind of cell value into the text a cell shows, and
 * valueFromText, which reads typed text back as a value of a given field kind or throws
 * std::invalid_argument. Each float case checks three things together: the shown text, that the
 * text reads back as the same double, and that appendFloatText gives the same text when appending
 * after text already in the string.
 */
#include "DisplayText.h"

#include <gtest/gtest.h>

#include "TestValues.h"

namespace clavix::testing {
namespace {

TEST(DisplayText, showsEveryKindOfValueAsTheCellsDo) {
    EXPECT_TRUE(displayText(Value()).isEmpty());
    EXPECT_EQ(displayText(text("\x80uro ")), QString::fromUtf8("\u20ACuro "));
    EXPECT_EQ(displayText(small(-12)), "-12");
    EXPECT_EQ(displayText(number(1042)), "1042");
    EXPECT_EQ(displayText(number(0.3)), "0.3");
    // 0.1 + 0.2 is not the double nearest 0.3, so the shortest text that reads back the same needs
    // 17 significant digits.
    EXPECT_EQ(displayText(number(0.1 + 0.2)), "0.30000000000000004");
    EXPECT_EQ(displayText(day(2026, 12, 11)), "12/11/26");
}

// Plain decimal form: no exponent, and the text reads back as the same number.
TEST(DisplayText, showsFloatsInTheShortestPlainDecimalFormThatReadsBackTheSame) {
    // A literal such as 9007199254740993.0 has no exact double; it rounds to 9007199254740992,
    // which is why the expected text differs from the literal.
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},  // stored as "-0.00": zero shows as "0" everywhere
        {-7.0, "-7"},
        {0.5, "0.5"},
        {1e-05, "0.00001"},
        {2.5e-7, "0.00000025"},
        {1e15, "1000000000000000"},
        {-1e15, "-1000000000000000"},
        {1234567890123456.0, "1234567890123456"},
        {9007199254740993.0, "9007199254740992"},
        {123456789012345678.0, "123456789012345680"},
        {1.0 / 3, "0.3333333333333333"},
        {1042.25, "1042.25"},
    };
    for (const auto& c : cases) {
        const QString shown = displayText(number(c.number));
        EXPECT_EQ(shown.toStdString(), c.text) << c.text;
        EXPECT_EQ(valueFromText(FieldKind::Float, shown), number(c.number)) << c.text;
        QString appended = QStringLiteral("x");
        appendFloatText(appended, c.number);
        EXPECT_EQ(appended, QStringLiteral("x") + shown) << c.text;
    }
    // The largest double written without an exponent has 309 integer digits, and the smallest
    // subnormal still shows as a plain decimal.
    EXPECT_EQ(displayText(number(1.7976931348623157e308)).size(), 309);
    EXPECT_FALSE(displayText(number(5e-324)).contains(u'e'));
}

TEST(DisplayText, readsTypedTextsBackAsValuesOfAKind) {
    EXPECT_EQ(valueFromText(FieldKind::Date, "12/11/26"), day(2026, 12, 11));
    EXPECT_EQ(valueFromText(FieldKind::Date, "2026-12-11"), day(2026, 12, 11));
    EXPECT_EQ(valueFromText(FieldKind::Float, "1,042.5"), number(1042.5));
    EXPECT_EQ(valueFromText(FieldKind::SmallInt, " 7"), small(7));
    EXPECT_EQ(valueFromText(FieldKind::String, QString::fromUtf8("\u20AC 5")), text("\x80 5"));
    EXPECT_EQ(valueFromText(FieldKind::String, ""), text(""));

    // Each of these texts has no value of its kind: 40000 is refused as a SmallInt, "12.DB" is no
    // number, month 13 with day 40 is no date, and the last character cannot become a String
    // value.
    EXPECT_THROW(valueFromText(FieldKind::SmallInt, "40000"), std::invalid_argument);
    EXPECT_THROW(valueFromText(FieldKind::Float, "12.DB"), std::invalid_argument);
    EXPECT_THROW(valueFromText(FieldKind::Date, "13/40/26"), std::invalid_argument);
    EXPECT_THROW(valueFromText(FieldKind::String, QString::fromUtf8("\u2603")),
                 std::invalid_argument);
}

}  // namespace
}  // namespace clavix::testing
