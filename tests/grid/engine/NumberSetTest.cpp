#include "NumberSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace clavix::testing {
namespace {

// Looked up by table, by search or by the NaN rule, a number is in the set exactly when it
// compares equal with one of its numbers as conditions compare them.
TEST(NumberSet, holdsANumberWhenItComparesEqualWithOneOfItsNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double big = 9007199254740992.0;  // 2^53
    const std::vector<std::vector<double>> sets{
        {},       {1, 2, 3, 1},         {-7, 0.5, 7},
        {-0.0},   {0, double{1 << 21}}, {-3, 1e300, big, big + 2, -inf},
        {4, nan},
    };
    const std::vector<double> probes{
        -7,  -3,      -0.0,  0,         0.5,  1,       2,
        3,   4,       7,     1.0000001, 2.5,  1 << 21, 5e-324,
        big, big + 2, 1e300, inf,       -inf, nan,     5.000000000000001};
    for (const auto& numbers : sets) {
        const NumberSet set(numbers);
        for (const double v : probes) {
            const bool expected = std::any_of(numbers.begin(), numbers.end(),
                                              [v](double x) { return !(v < x) && !(x < v); });
            EXPECT_EQ(set.contains(v), expected) << v << " among " << numbers.size();
        }
    }
}

}  // namespace
}  // namespace clavix::testing
