/*
 * Checks the dbf* formatting helpers against the exact texts a dBase field holds. Text is
 * left-aligned and padded or cut. Numbers are right-aligned and rounded to their decimals. A value
 * too wide, NaN or infinite fills the field with asterisks. Dates are written as year, month and
 * day digits with no validation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "DbfWriter.h"

namespace clavix::tools {
namespace {

// One helper's output paired with the text it should give.
struct StoredCase {
    std::string stored;
    std::string expected;
};

TEST(StoredForm, formatsValuesAsDbaseStoresThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The minus sign takes a place, so -999 fits four places and -1000 overflows; 2.6 with no
    // decimals rounds to 3; month 13 and day 0 are written as given.
    const StoredCase cases[] = {
        {dbfText("Latte", 8), "Latte   "},
        {dbfText("Cappuccino", 4), "Capp"},
        {dbfText("", 3), "   "},
        {dbfText("Caf\xE9", 5), "Caf\xE9 "},
        {dbfInteger(42, 4), "  42"},
        {dbfInteger(-7, 4), "  -7"},
        {dbfInteger(9999, 4), "9999"},
        {dbfInteger(10000, 4), "****"},
        {dbfInteger(-999, 4), "-999"},
        {dbfInteger(-1000, 4), "****"},
        {dbfInteger(0, 1), "0"},
        {dbfInteger(std::numeric_limits<long long>::min(), 20), "-9223372036854775808"},
        {dbfNumber(3.5, 8, 2), "    3.50"},
        {dbfNumber(-0.125, 6, 3), "-0.125"},
        {dbfNumber(2.6, 4, 0), "   3"},
        {dbfNumber(123456, 5, 0), "*****"},
        {dbfNumber(99.999, 5, 2), "*****"},  // rounds up to "100.00", one too wide
        {dbfNumber(nan, 4, 0), "****"},
        {dbfNumber(-infinity, 4, 0), "****"},
        {dbfDate(2026, 12, 11), "20261211"},
        {dbfDate(999, 1, 1), "09990101"},
        {dbfDate(2026, 13, 0), "20261300"},
    };
    for (const StoredCase& c : cases) {
        EXPECT_EQ(c.stored, c.expected);
    }
}

TEST(StoredForm, rejectsNegativeWidthsAndDecimals) {
    // A negative width or decimal count throws instead of giving a field.
    EXPECT_THROW(dbfText("x", -1), std::invalid_argument);
    EXPECT_THROW(dbfInteger(1, -1), std::invalid_argument);
    EXPECT_THROW(dbfNumber(1, -1, 0), std::invalid_argument);
    EXPECT_THROW(dbfNumber(1, 4, -1), std::invalid_argument);
}

}  // namespace
}  // namespace clavix::tools
