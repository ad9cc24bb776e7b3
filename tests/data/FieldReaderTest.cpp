/*
 * Tests the per-field readers. readText drops only trailing blanks. readSmallInt and readFloat
 * give no value for a blank field and 0 for content they cannot read. readDate sorts an
 * 8-character field into Null, Valid or Invalid.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FieldReader.h"

namespace clavix {
namespace {

TEST(FieldReader, textLosesTrailingBlanksOnly) {
    EXPECT_EQ(readText("  Flat White   "), "  Flat White");
    EXPECT_EQ(readText("     "), "");
    EXPECT_EQ(readText(""), "");
}

struct NumberCase {
    std::string stored;
    // nullopt means the reader must return no value at all, which is distinct from 0.
    std::optional<double> expected;
};

TEST(FieldReader, smallIntegers) {
    const NumberCase cases[] = {
        {"    ", std::nullopt}, {"   5", 5}, {"  -3", -3}, {"+12 ", 12}, {"****", 0}, {"1x2 ", 0},
        {"9999", 9999},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        const auto value = readSmallInt(stored);
        // Checking presence first keeps the next line from dereferencing an empty optional.
        ASSERT_EQ(value.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*value, *expected);
        }
    }
}

TEST(FieldReader, floats) {
    const NumberCase cases[] = {
        {"          ", std::nullopt},
        {"      1234", 1234},
        {"   -12.50", -12.5},
        {"**********", 0},
        {"    12,5  ", 0},
        {"4294967296", 4294967296.0},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        const auto value = readFloat(stored);
        ASSERT_EQ(value.has_value(), expected.has_value());
        if (expected) {
            EXPECT_DOUBLE_EQ(*value, *expected);
        }
    }
}

TEST(FieldReader, dates) {
    // Replaces one character with NUL while keeping the length at 8, so the reader sees an
    // embedded NUL rather than a shorter field.
    const auto nulAt = [](std::size_t at) {
        std::string stored = "20261211";
        stored[at] = '\0';
        return stored;
    };
    struct DateCase {
        std::string stored;
        DateState state;
    };
    // A blank or NUL anywhere gives Null. Non-digits, a zero year, month or day, month 13, or 29
    // February in a non-leap year give Invalid.
    const DateCase cases[] = {
        {"        ", DateState::Null},    {"2 261211", DateState::Null},
        {nulAt(1), DateState::Null},      {nulAt(5), DateState::Null},
        {nulAt(7), DateState::Null},      {"20261211", DateState::Valid},
        {"20240229", DateState::Valid},   {"20260229", DateState::Invalid},
        {"20261300", DateState::Invalid}, {"20260012", DateState::Invalid},
        {"20261200", DateState::Invalid}, {"00001211", DateState::Invalid},
        {"2026ab11", DateState::Invalid},
    };
    for (const auto& [stored, state] : cases) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(stored.size(), 8u);
        EXPECT_EQ(readDate(stored).state, state);
    }
    const StoredDate date = readDate("20261211");
    EXPECT_EQ(date.date.year(), 2026);
    EXPECT_EQ(date.date.month(), 12);
    EXPECT_EQ(date.date.day(), 11);
}

}  // namespace
}  // namespace clavix
