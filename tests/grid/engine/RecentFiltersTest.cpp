#include "RecentFilters.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace clavix::testing {
namespace {

FilterGroup stationIs(int n) {
    return {GroupOperator::And, {equal(kStation, small(n))}};
}

TEST(RecentFilters, keepsTenDistinctFiltersMostRecentFirst) {
    RecentFilters recent;
    for (int n = 1; n <= 12; ++n) {
        recent.remember(stationIs(n));
    }
    recent.remember(stationIs(5));
    recent.remember({GroupOperator::Or, {}});

    ASSERT_EQ(recent.size(), 10u);
    const std::vector<QString> expected{
        "(Station = 5)", "(Station = 12)", "(Station = 11)", "(Station = 10)", "(Station = 9)",
        "(Station = 8)", "(Station = 7)",  "(Station = 6)",  "(Station = 4)",  "(Station = 3)"};
    EXPECT_EQ(recent.descriptions(), expected);
    EXPECT_EQ(recent.at(0), stationIs(5));
    EXPECT_THROW(recent.at(10), std::out_of_range);
}

TEST(RecentFilters, tellsApartTreesThatDifferOnlyInTheirOperator) {
    RecentFilters recent;
    const FilterGroup orGroup{GroupOperator::Or, {equal(kArea, small(1))}};
    const FilterGroup andGroup{GroupOperator::And, {equal(kArea, small(1))}};
    recent.remember(orGroup);
    recent.remember(andGroup);
    recent.remember(orGroup);

    EXPECT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent.at(0), orGroup);
}

}  // namespace
}  // namespace clavix::testing
