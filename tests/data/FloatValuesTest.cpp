/*
 * Tests FloatValues, a column that holds its values as 4-byte whole numbers until one arrives that
 * cannot be held that way. From then on, every value is held as an 8-byte double. The bitsOf
 * overload for FloatValues reads each row both through operator[] and through the view that visit
 * passes. This checks that the two agree bit for bit, so a changed negative zero or NaN is caught.
 */
#include "FloatValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace clavix {
namespace {

// Bit patterns, so that a negative zero or a NaN that came back changed is caught.
std::vector<std::uint64_t> bitsOf(const FloatValues& values) {
    std::vector<std::uint64_t> bits;
    for (std::size_t row = 0; row < values.size(); ++row) {
        bits.push_back(std::bit_cast<std::uint64_t>(values[row]));
    }
    // visit passes a view of whichever storage is current, and each row must match what operator[]
    // returned.
    values.visit([&bits](const auto& view) {
        for (std::size_t row = 0; row < view.size(); ++row) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(view[row]), bits[row]) << "row " << row;
        }
    });
    return bits;
}

std::vector<std::uint64_t> bitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (const double value : values) {
        bits.push_back(std::bit_cast<std::uint64_t>(value));
    }
    return bits;
}

TEST(FloatValues, wholeNumbersTakeFourBytesAndAnyOtherValueMovesAllToDoubles) {
    struct Case {
        double value;
        std::size_t width;
    };
    constexpr double int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr double int32Max = std::numeric_limits<std::int32_t>::max();
    // The int32 bounds stay at 4 bytes. One past either bound, a fraction, negative zero (whose
    // sign a whole number cannot keep), infinity and NaN each need 8.
    for (const Case& step :
         {Case{0.0, 4}, Case{-17.0, 4}, Case{int32Min, 4}, Case{int32Max, 4},
          Case{int32Max + 1.0, 8}, Case{int32Min - 1.0, 8}, Case{0.5, 8}, Case{-0.0, 8},
          Case{9999999999.0, 8}, Case{std::numeric_limits<double>::infinity(), 8},
          Case{std::numeric_limits<double>::quiet_NaN(), 8}}) {
        FloatValues values;
        // Room for 4 values with 3 appended: memoryUsage of 4 × width shows the reserved room
        // survives the switch, as 16 bytes before and 32 after.
        values.reserve(4);
        values.append(12.0);
        values.append(step.value);
        values.append(-3.0);
        EXPECT_EQ(values.width(), step.width) << step.value;
        EXPECT_EQ(bitsOf(values), bitsOf({12.0, step.value, -3.0})) << step.value;
        EXPECT_EQ(values.memoryUsage(), 4 * step.width) << "the reserved room is kept";
    }
}

TEST(FloatValues, appendAllGivesWhatAppendingEachValueGives) {
    FloatValues whole;
    whole.append(1.0);
    FloatValues fraction;
    fraction.append(2.25);

    // The pairs cover whole after whole, whole after fraction and fraction after whole. Whenever
    // either side holds doubles, the result must too.
    for (const auto& [first, second] :
         {std::pair{&whole, &whole}, std::pair{&whole, &fraction}, std::pair{&fraction, &whole}}) {
        FloatValues appended = *first;
        appended.appendAll(*second);
        FloatValues oneByOne;
        for (const FloatValues* part : {first, second}) {
            for (std::size_t row = 0; row < part->size(); ++row) {
                oneByOne.append((*part)[row]);
            }
        }
        EXPECT_EQ(appended.width(), oneByOne.width());
        EXPECT_EQ(bitsOf(appended), bitsOf(oneByOne));
    }
}

TEST(FloatValues, truncateAndClear) {
    FloatValues values;
    for (const double value : {1.0, 2.5, 3.0}) {
        values.append(value);
    }
    // Truncating to 1 removes 2.5 yet keeps width 8, while clear below returns the column to 4
    // bytes.
    values.truncate(1);
    EXPECT_EQ(values.width(), 8u) << "a value that is gone still decided the form";
    EXPECT_EQ(bitsOf(values), bitsOf({1.0}));
    values.clear();
    EXPECT_EQ(values.size(), 0u);
    EXPECT_EQ(values.width(), 4u);
}

}  // namespace
}  // namespace clavix
