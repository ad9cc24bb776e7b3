/*
 * Tests the recent-filters list and how the engine feeds it. The list keeps at most ten distinct
 * filters, newest first. Remembering an equal filter moves it to the top, and an empty group is
 * not added. Trees that differ only in their group operator are distinct. The engine remembers
 * filters set whole, not each tick in a column list.
 */
#include "RecentFilters.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

FilterGroup stationIs(int n) {
    return {GroupOperator::And, {equal(kStation, small(n))}};
}

TEST(RecentFilters, keepsTenDistinctFiltersMostRecentFirst) {
    RecentFilters recent;
    // After twelve filters and a repeat of station 5, stations 1 and 2 have dropped off and 5 is
    // back on top.
    for (int n = 1; n <= 12; ++n) {
        recent.remember(stationIs(n));
    }
    recent.remember(stationIs(5));
    // An empty Or group is not counted; the size stays 10.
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
    // Remembering the Or tree again moves it ahead of the And tree without adding a third entry.
    recent.remember(orGroup);

    EXPECT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent.at(0), orGroup);
}

// Ticking values one by one is one filter in the making, not ten finished ones.
TEST(RecentFilters, theEngineRemembersFinishedFiltersNotEachTickInAColumnList) {
    auto table = makeSessionTable({{.stn = small(1)}, {.stn = small(2)}, {.stn = small(3)}});
    LogGridEngine engine(*table);
    int announced = 0;
    QObject::connect(&engine, &LogGridEngine::recentFiltersChanged, [&announced] { ++announced; });
    // Only this whole filter is expected among the recent ones. The four column-list changes after
    // it add nothing.
    engine.setFilter(stationIs(3));
    engine.checkColumnValues(kStation, {small(1)});
    engine.checkColumnValues(kStation, {small(1), small(2)});
    engine.checkColumnNonBlanks(kStation);
    engine.checkColumnAll(kStation);
    EXPECT_EQ(engine.recentFilters().descriptions(), std::vector<QString>{"(Station = 3)"});

    engine.checkColumnValues(kStation, {small(1), small(2)});
    // Remembering the current root adds the ticked list; remembering station 3 again moves it up.
    // Two announcements are expected in all.
    engine.rememberFilter(engine.criteria().root);
    engine.rememberFilter(stationIs(3));  // an equal entry moves to the top
    EXPECT_EQ(engine.recentFilters().descriptions(),
              (std::vector<QString>{"(Station = 3)", "((Station = 1) or (Station = 2))"}));
    EXPECT_EQ(announced, 2);
    // Remembering filters leaves the current filter as the ticks set it.
    EXPECT_EQ(engine.filterDescription(), "((Station = 1) or (Station = 2))");
}

}  // namespace
}  // namespace clavix::testing
