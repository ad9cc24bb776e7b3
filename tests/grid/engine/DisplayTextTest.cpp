/*
 * Tests displayText, which formats a Value as the grid cells show it, and valueFromText, which
 * reads typed text back into a Value of a given field kind. Nulls show as empty text, byte-stored
 * text shows as Unicode characters, floats take their shortest form, and dates show as month/day
 * with a two-digit year. Text that gives no value of the kind throws invalid_argument.
 */
#include "DisplayText.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace clavix::test {
namespace {

TEST(DisplayText, showsEveryKindOfValueAsTheCellsDo) {
    EXPECT_TRUE(displayText(Value()).isEmpty());
    EXPECT_EQ(displayText(text("\x80uro ")), QString::fromUtf8("\u20ACuro "));
    EXPECT_EQ(displayText(small(-12)), "-12");
    EXPECT_EQ(displayText(number(1042)), "1042");
    // 0.1 + 0.2 is not exactly 0.3 as a double, but its shortest form of up to fifteen digits is
    // 0.3.
    EXPECT_EQ(displayText(number(0.1 + 0.2)), "0.3");
    EXPECT_EQ(displayText(day(2026, 12, 11)), "12/11/26");
}

TEST(DisplayText, showsFloatsInTheirShortestFormOfUpToFifteenDigits) {
    for (const double n : {0.0, -0.0, 7.0, -7.0, 0.5, 1e14 + 1, 999999999999999.0, 1e15, -1e15,
                           123456789012345678.0, 2.5e-7, 1.0 / 3}) {
        // displayText must agree with formatFloat for signs, halves, values at and past the
        // fifteen-digit edge, and small fractions.
        EXPECT_EQ(displayText(number(n)).toStdString(), formatFloat(n)) << n;
    }
    // Negative zero keeps its sign, and 1e15, at sixteen digits, shows in exponent form.
    EXPECT_EQ(displayText(number(-0.0)), "-0");
    EXPECT_EQ(displayText(number(1e15)), "1e+15");
}

TEST(DisplayText, readsTypedTextsBackAsValuesOfAKind) {
    EXPECT_EQ(valueFromText(FieldKind::Date, "12/11/26"), day(2026, 12, 11));
    EXPECT_EQ(valueFromText(FieldKind::Date, "2026-12-11"), day(2026, 12, 11));
    // Float text may carry thousands separators, small-int text may have leading spaces, and dates
    // may also be typed in ISO form.
    EXPECT_EQ(valueFromText(FieldKind::Float, "1,042.5"), number(1042.5));
    EXPECT_EQ(valueFromText(FieldKind::SmallInt, " 7"), small(7));
    EXPECT_EQ(valueFromText(FieldKind::String, QString::fromUtf8("\u20AC 5")), text("\x80 5"));
    EXPECT_EQ(valueFromText(FieldKind::String, ""), text(""));

    // A small int out of range, trailing junk, an impossible date and a character the String kind
    // refuses all throw.
    EXPECT_THROW(valueFromText(FieldKind::SmallInt, "40000"), std::invalid_argument);
    EXPECT_THROW(valueFromText(FieldKind::Float, "12.DB"), std::invalid_argument);
    EXPECT_THROW(valueFromText(FieldKind::Date, "13/40/26"), std::invalid_argument);
    EXPECT_THROW(valueFromText(FieldKind::String, QString::fromUtf8("\u2603")),
                 std::invalid_argument);
}

}  // namespace
}  // namespace clavix::test
