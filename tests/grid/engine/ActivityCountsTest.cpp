/*
 * Tests how ActivityTracker counts the presses of a session table into time slots, split by a
 * column into ranked keys, and how picking bars or legend entries becomes engine filters. Chart
 * wires the three parts together: a session table, a LogGridEngine over it and a tracker over
 * both. The tracker counts only while active, so Chart switches it on. tradingDay and
 * twelveEmployees supply presses that fall on slot edges, cross midnight, have blank names or
 * cannot be placed. Several tests rebuild a fresh Chart and compare, so incremental counting must
 * always match a recount.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ActivityConditions.h"
#include "ActivityTracker.h"
#include "EngineFixture.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

// A null time or employee pointer gives a null Value, which is how presses without a time or a
// name are made; the station defaults to 1 and the name to Ann.
Press at(Value date, const char* time, const char* employee = "Ann", int station = 1) {
    return {.date = std::move(date),
            .time = time == nullptr ? Value() : text(time),
            .stn = small(station),
            .empName = employee == nullptr ? Value() : text(employee)};
}

// A trading day from 06:30 to a quarter past midnight, with presses on both sides of slot
// edges and of midnight, and three that cannot be placed.
std::vector<Press> tradingDay() {
    const Value monday = day(2026, 3, 2);
    const Value tuesday = day(2026, 3, 3);
    // 06:44:59 and 06:45:00 lie on either side of a quarter-hour edge, and 23:59:59 and 00:00:00
    // on either side of midnight; the last three presses have no time, an hour of 25 and no date.
    return {
        at(monday, "06:30:00"),
        at(monday, "06:44:59"),
        at(monday, "06:45:00", "Bob", 2),
        at(monday, "23:59:59", "Bob", 2),
        at(tuesday, "00:00:00", "Cy", 1),
        at(tuesday, "00:14:00"),
        at(monday, nullptr),
        at(monday, "25:00:00"),
        at(Value(), "07:00:00"),
    };
}

// table is declared first, so it is built before engine and tracker take references to it, and it
// is destroyed after them.
struct Chart {
    std::unique_ptr<WorkingTable> table;
    LogGridEngine engine;
    ActivityTracker tracker;

    explicit Chart(const std::vector<Press>& presses)
        : table(makeSessionTable(presses)), engine(*table), tracker(engine, *table) {
        tracker.setActive(true);
    }
};

// Slot index -> presses, for the slots that hold any.
std::map<std::size_t, std::uint64_t> nonEmptySlots(const ActivityCounts& counts) {
    // Keeps only slots with presses, so a comparison ignores the empty ones.
    std::map<std::size_t, std::uint64_t> slotTotals;
    for (std::size_t slot = 0; slot < counts.slotCount; ++slot) {
        if (counts.slotTotal(slot) > 0) {
            slotTotals[slot] = counts.slotTotal(slot);
        }
    }
    return slotTotals;
}

TEST(ActivityTimes, readsHoursMinutesAndSecondsOfADayOnly) {
    const struct {
        const char* text;
        std::optional<int> minute;
    } cases[] = {
        {"00:00:00", 0},
        {"23:59:59", 1439},
        {"11:05", 665},
        {" 07:30:00 ", 450},
        {"24:00:00", std::nullopt},
        {"7:30:00", std::nullopt},
        {"11:60:00", std::nullopt},
        {"11:30:60", std::nullopt},
        {"", std::nullopt},
        {"ab:cd:ef", std::nullopt},
        {"11:30:0", std::nullopt},
        {"11-30-00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Minutes are hours times 60 plus minutes, with seconds dropped: 23:59:59 gives 23*60+59 =
        // 1439. Surrounding spaces are accepted, but a one-digit hour or second, an hour of 24 and
        // a minute or second of 60 are all refused.
        EXPECT_EQ(minuteOfDayOf(c.text), c.minute);
    }
}

TEST(ActivityCounts, slotsATradingDayAcrossMidnightAndSetsAsidePressesWithoutATime) {
    Chart chart(tradingDay());
    const ActivityCounts& counts = chart.tracker.counts();

    // 06:30 to 00:14 the next day: a quarter of an hour lays it out in 71 slots.
    EXPECT_EQ(counts.slotMinutes, 15);
    EXPECT_EQ(counts.baseDay, Date::fromYmd(2026, 3, 2));
    EXPECT_EQ(counts.firstSlotStart, 6 * 60 + 30);
    // 06:30 to midnight is 70 quarters, and one more covers 00:00 to 00:15.
    EXPECT_EQ(counts.slotCount, 71u);
    // Slot 0 holds 06:30 and 06:44:59, slot 1 holds 06:45:00, slot 69 (23:45) holds 23:59:59 and
    // slot 70 holds 00:00:00 and 00:14:00.
    const std::map<std::size_t, std::uint64_t> expected{{0, 2}, {1, 1}, {69, 1}, {70, 2}};
    EXPECT_EQ(nonEmptySlots(counts), expected);
    // These are the press with no time, the one at 25:00:00 and the undated one.
    EXPECT_EQ(counts.withoutTime, 3u);
    EXPECT_EQ(counts.outside, 0u);
    EXPECT_EQ(clockText(counts.slotStart(70)), "00:00");
}

TEST(ActivityCounts, picksTheSlotWidthFromTheSpanUnlessOneIsChosen) {
    const Value monday = day(2026, 3, 2);
    const struct {
        const char* name;
        std::vector<Press> presses;
        int chosen;
        int width;
        std::size_t slotCount;
    } cases[] = {
        {"one press", {at(monday, "11:07:30")}, 0, 5, 1},
        {"one press at midnight", {at(monday, "00:00:00")}, 0, 5, 1},
        {"two hours", {at(monday, "11:00:00"), at(monday, "13:00:00")}, 0, 5, 25},
        {"a whole day", {at(monday, "00:00:00"), at(monday, "23:59:00")}, 0, 15, 96},
        {"two days", {at(monday, "00:00:00"), at(day(2026, 3, 3), "23:59:00")}, 0, 30, 96},
        {"four days", {at(monday, "00:00:00"), at(day(2026, 3, 5), "23:59:00")}, 0, 60, 96},
        {"an hour chosen", {at(monday, "11:07:30"), at(monday, "13:00:00")}, 60, 60, 3},
        {"no time at all", {at(monday, nullptr)}, 0, 5, 0},
        {"no record", {}, 0, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(c.presses);
        chart.tracker.setSlotMinutes(c.chosen);
        EXPECT_EQ(chart.tracker.counts().slotMinutes, c.width);
        EXPECT_EQ(chart.tracker.counts().slotCount, c.slotCount);
        // When nothing has a time there are no slots and nothing is charted.
        EXPECT_EQ(chart.tracker.counts().chartedTotal(), c.slotCount == 0 ? 0u : c.presses.size());
    }
}

TEST(ActivityCounts, aFarDateNeitherOverflowsNorStretchesTheAxisPastItsLimit) {
    Chart chart({at(day(2026, 3, 2), "11:00:00"), at(day(2026, 3, 2), "12:00:00"),
                 at(day(9999, 12, 31), "12:00:00"), at(day(1, 1, 1), "12:00:00")});
    const ActivityCounts& counts = chart.tracker.counts();
    // Presses from year 1 to year 9999 would need far more slots, so the axis stops at
    // kMaxActivitySlots.
    EXPECT_EQ(counts.slotCount, kMaxActivitySlots);
    // Every press is either charted or counted as outside.
    EXPECT_EQ(counts.chartedTotal() + counts.outside, 4u);
    EXPECT_GE(counts.outside, 1u);
}

// Employee Ek presses k times at 11:00, for k = 1..12; then `blanks` presses at 12:00 carry no
// name.
std::vector<Press> twelveEmployees(int blanks) {
    // The named presses add up to 1+2+…+12 = 78, all at 11:00; the blank presses fall an hour
    // later.
    std::vector<Press> presses;
    const Value monday = day(2026, 3, 2);
    for (int employee = 1; employee <= 12; ++employee) {
        const std::string name = "E" + std::to_string(employee);
        for (int i = 0; i < employee; ++i) {
            presses.push_back(at(monday, "11:00:00", name.c_str()));
        }
    }
    for (int i = 0; i < blanks; ++i) {
        presses.push_back(at(monday, "12:00:00", nullptr));
    }
    return presses;
}

TEST(ActivityCounts, stacksTheTenLargestKeysAndCountsTheRestAsOther) {
    Chart chart(twelveEmployees(2));
    chart.tracker.setSplitColumn(kEmpName);
    const ActivityCounts& counts = chart.tracker.counts();

    // The keys run from E12 down to E3: the ten largest.
    ASSERT_EQ(counts.keys.size(), kActivityNamedKeys);
    EXPECT_EQ(counts.keys.front().text, "E12");
    EXPECT_EQ(counts.keys.front().total, 12u);
    EXPECT_EQ(counts.keys.back().text, "E3");
    // E1, E2 and the two blanks.
    EXPECT_EQ(counts.otherTotal, 5u);
    // count(slot, key) with key equal to keys.size() reads the Other column. Slot 0 (11:00) holds
    // E1 and E2, making 3, and slot 12 (12:00 at 5 minutes) holds the two blanks.
    EXPECT_EQ(counts.count(0, 0), 12u);
    EXPECT_EQ(counts.count(0, counts.keys.size()), 3u);
    EXPECT_EQ(counts.count(12, counts.keys.size()), 2u);

    chart.tracker.setSplitColumn(kStation);
    // Every press is at station 1, so splitting by station gives one key.
    ASSERT_EQ(chart.tracker.counts().keys.size(), 1u);
    EXPECT_EQ(chart.tracker.counts().keys.front().text, "1");
    // The test expects splitting by order number and a 10-minute width to be refused.
    EXPECT_THROW(chart.tracker.setSplitColumn(kOrderNo), std::invalid_argument);
    EXPECT_THROW(chart.tracker.setSlotMinutes(10), std::invalid_argument);
}

TEST(ActivityCounts, blanksAreAKeyOfTheirOwn) {
    const Value monday = day(2026, 3, 2);
    Chart chart({at(monday, "11:00:00", nullptr), at(monday, "11:00:00", nullptr),
                 at(monday, "11:00:00", "Ann")});
    chart.tracker.setSplitColumn(kEmpName);
    const auto& keys = chart.tracker.counts().keys;
    ASSERT_EQ(keys.size(), 2u);
    // Two blank presses outrank Ann's one, so "(Blanks)" comes first and holds a null value.
    EXPECT_EQ(keys[0].text, "(Blanks)");
    EXPECT_TRUE(keys[0].value.isNull());
    EXPECT_EQ(keys[1].value, text("Ann"));
}

TEST(ActivityCounts, followsTheFilterAndItsSwitch) {
    Chart chart(tradingDay());
    chart.engine.setFilter({GroupOperator::And, {equal(kStation, small(2))}});
    // Station 2 keeps Bob's two presses; the axis keeps its 71 slots.
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 2u);
    // The axis stays the session's, so bars keep their place.
    EXPECT_EQ(chart.tracker.counts().slotCount, 71u);
    chart.engine.setFilterActive(false);
    // With the filter off, the six placeable presses are charted again.
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 6u);
}

// The scale's labels are sized by the busiest slot of the whole session, so a filter that
// empties that slot leaves it be.
TEST(ActivityCounts, knowsTheBusiestSlotOfTheSessionWhateverTheFilter) {
    Chart chart(twelveEmployees(2));
    // The 11:00 slot holds all 78 named presses.
    EXPECT_EQ(chart.tracker.counts().mostInAnySlot, 78u);
    chart.engine.setFilter({GroupOperator::And, {FilterCondition::blank(kEmpName)}});
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 2u);
    EXPECT_EQ(chart.tracker.counts().mostInAnySlot, 78u);
    chart.tracker.setSlotMinutes(60);
    // The blanks sit at 12:00, so 60-minute slots leave the 11:00 slot at 78.
    EXPECT_EQ(chart.tracker.counts().mostInAnySlot, 78u);
}

TEST(ActivityCounts, countsNothingWhileInactiveAndCatchesUpWhenActivated) {
    Chart chart(tradingDay());
    chart.tracker.setActive(false);
    append(*chart.table, at(day(2026, 3, 3), "00:20:00"));
    chart.engine.setFilter({GroupOperator::And, {equal(kStation, small(1))}});
    // While inactive, neither the appended press nor the new filter changes the counts.
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 6u);
    chart.tracker.setActive(true);
    // At station 1 that leaves Ann's three placeable presses, Cy's and the appended 00:20 press:
    // 5.
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 5u);
}

TEST(ActivityCounts, aClosedOrRefilledTableIsCountedAnew) {
    Chart chart(tradingDay());
    chart.table->Close();
    // A closed table has no slots at all.
    EXPECT_EQ(chart.tracker.counts().slotCount, 0u);
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 0u);
    chart.table->Open();
    append(*chart.table, at(day(2026, 4, 1), "09:00:00"));
    // After reopening, the axis is based on the new press's day and time, not the old session's.
    EXPECT_EQ(chart.tracker.counts().baseDay, Date::fromYmd(2026, 4, 1));
    EXPECT_EQ(chart.tracker.counts().firstSlotStart, 9 * 60);
    EXPECT_EQ(chart.tracker.counts().chartedTotal(), 1u);
}

// Appends, one press at a time, must leave the counts a fresh count would give, whether they
// extend the axis, bring a new key or overtake a named one.
TEST(ActivityCounts, appendedPressesAddUpToAFreshCount) {
    const Value tuesday = day(2026, 3, 3);
    // These presses fill the last slot, stretch the axis past 00:14, let Dee catch up through
    // three quick presses, add one press without a time and one at 05:00 that moves the axis start
    // earlier.
    const std::vector<Press> appended{
        at(tuesday, "00:10:00", "Cy", 1),  at(tuesday, "00:31:00", "Dee", 2),
        at(tuesday, "00:32:00", "Dee", 2), at(tuesday, "00:33:00", "Dee", 1),
        at(tuesday, nullptr, "Eve", 1),    at(day(2026, 3, 2), "05:00:00", "Eve", 1),
    };
    // -1 counts without a split; the other two split by name and by station.
    for (const int split : {-1, static_cast<int>(kEmpName), static_cast<int>(kStation)}) {
        SCOPED_TRACE(split);
        std::vector<Press> presses = tradingDay();
        Chart chart(presses);
        chart.tracker.setSplitColumn(split);
        chart.engine.setFilter({GroupOperator::And, {FilterCondition::notBlank(kEmpName)}});
        int notices = 0;
        QObject::connect(&chart.tracker, &ActivityTracker::countsChanged, [&] { ++notices; });
        for (const Press& press : appended) {
            append(*chart.table, press);
            presses.push_back(press);
            const ActivityCounts followed = chart.tracker.counts();
            Chart fresh(presses);
            fresh.tracker.setSplitColumn(split);
            // The fresh chart gets the same split and filter, so only the way it was counted
            // differs.
            fresh.engine.setFilter(chart.engine.criteria().root);
            const ActivityCounts& expected = fresh.tracker.counts();
            EXPECT_EQ(followed.slotCount, expected.slotCount);
            EXPECT_EQ(followed.firstSlotStart, expected.firstSlotStart);
            EXPECT_EQ(followed.counts, expected.counts);
            EXPECT_EQ(followed.otherTotal, expected.otherTotal);
            EXPECT_EQ(followed.withoutTime, expected.withoutTime);
            EXPECT_EQ(followed.mostInAnySlot, expected.mostInAnySlot);
            ASSERT_EQ(followed.keys.size(), expected.keys.size());
            for (std::size_t i = 0; i < expected.keys.size(); ++i) {
                EXPECT_EQ(followed.keys[i].text, expected.keys[i].text);
                EXPECT_EQ(followed.keys[i].total, expected.keys[i].total);
            }
        }
        // Each append must signal countsChanged exactly once.
        EXPECT_EQ(notices, static_cast<int>(appended.size()));
    }
}

TEST(ActivityFilter, aBarOrARangeFiltersTheTimeColumnToExactlyItsPresses) {
    const struct {
        const char* name;
        std::size_t first;
        std::size_t last;
        const char* description;
        std::size_t passing;
        std::uint64_t charted;
    } cases[] = {
        {"first bar", 0, 0, "(Time between 06:30 and 06:44:59)", 2, 2},
        {"range dragged backwards", 1, 0, "(Time between 06:30 and 06:59:59)", 3, 3},
        {"across midnight", 69, 70,
         "((Time between 23:45 and 23:59:59) or (Time between 00:00 and 00:14:59))", 3, 3},
        // The undated 07:00:00 passes as a time, yet has no place on the chart.
        {"every bar", 0, 70,
         "((Time between 06:30 and 23:59:59) or (Time between 00:00 and 00:14:59))", 7, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(tradingDay());
        // Each pick turns the filter on and is recorded first in the recent filters.
        chart.tracker.filterSlots(c.first, c.last);
        EXPECT_EQ(chart.engine.filterDescription(), c.description);
        EXPECT_TRUE(chart.engine.criteria().active);
        EXPECT_EQ(chart.engine.passingRecordCount(), c.passing);
        EXPECT_EQ(chart.tracker.counts().chartedTotal(), c.charted);
        ASSERT_GE(chart.engine.recentFilters().size(), 1u);
        EXPECT_EQ(chart.engine.recentFilters().at(0), chart.engine.criteria().root);
    }
    Chart chart(tradingDay());
    // Slot 71 is past the last slot: the call throws and the criteria stay empty.
    EXPECT_THROW(chart.tracker.filterSlots(0, 71), std::out_of_range);
    EXPECT_TRUE(chart.engine.criteria().isEmpty());
    // A range of a day or more lets every time through.
    Chart twoDays({at(day(2026, 3, 2), "00:00:00"), at(day(2026, 3, 3), "12:00:00")});
    twoDays.tracker.filterSlots(0, twoDays.tracker.counts().slotCount - 1);
    // Two days' slots cover every time, so one condition from 00:00 to 23:59:59 replaces the two.
    EXPECT_EQ(twoDays.engine.filterDescription(), "(Time between 00:00 and 23:59:59)");
}

TEST(ActivityFilter, aLegendEntryFiltersItsKeyAndReplacesTheColumnsConditions) {
    Chart chart(tradingDay());
    chart.tracker.setSplitColumn(kEmpName);
    chart.engine.setFilter(
        {GroupOperator::And, {equal(kEmpName, text("Cy")), equal(kStation, small(1))}});
    chart.engine.setFilterActive(false);
    // With the filter off Ann ranks first and Bob second.
    ASSERT_EQ(chart.tracker.counts().keys[1].text, "Bob");
    chart.tracker.filterKey(1);
    // Bob replaces the Cy condition, Station = 1 is kept and the switched-off filter is turned
    // back on.
    EXPECT_EQ(chart.engine.filterDescription(), "(Station = 1) and (Employee Name = Bob)");
    EXPECT_TRUE(chart.engine.criteria().active);
    EXPECT_EQ(chart.engine.recentFilters().at(0), chart.engine.criteria().root);

    // Three employees are all named: there is no "Other" to pick.
    const FilterCriteria before = chart.engine.criteria();
    // Index keys.size() picks Other, which is empty here, so nothing changes.
    chart.tracker.filterKey(chart.tracker.counts().keys.size());
    EXPECT_EQ(chart.engine.criteria(), before);
}

TEST(ActivityFilter, otherFiltersToEveryKeyButTheNamedOnes) {
    const struct {
        const char* name;
        int blanks;
        const char* description;
        std::uint64_t other;
    } cases[] = {
        // The blanks fall in "Other" and pass "not in" with E1 and E2.
        {"blanks in Other", 2, "(Employee Name not in (E12, E11, E10, E9, E8, E7, E6, E5, E4, E3))",
         5},
        // Twenty blanks are named, so they are left out apart.
        {"blanks named", 20,
         "((Employee Name not in (E12, E11, E10, E9, E8, E7, E6, E5, E4)) and "
         "(Employee Name <> blank))",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart(twelveEmployees(c.blanks));
        chart.tracker.setSplitColumn(kEmpName);
        chart.engine.setFilter({GroupOperator::And, {equal(kStation, small(1))}});
        ASSERT_EQ(chart.tracker.counts().otherTotal, c.other);
        chart.tracker.filterKey(kActivityNamedKeys);
        EXPECT_EQ(chart.engine.filterDescription().toStdString(),
                  std::string("(Station = 1) and ") + c.description);
        EXPECT_EQ(chart.engine.passingRecordCount(), c.other);
        EXPECT_EQ(chart.engine.recentFilters().at(0), chart.engine.criteria().root);
        // What was "Other" is named now.
        EXPECT_EQ(chart.tracker.counts().otherTotal, 0u);
        EXPECT_EQ(chart.tracker.counts().chartedTotal(), c.other);
    }
}

TEST(ActivityFilter, knowsWhetherTheFilterStillHoldsAPickedRange) {
    Chart chart(tradingDay());
    chart.tracker.filterSlots(69, 70);
    // Only the same range held exactly, in either order, counts; a part of it or a wider range
    // does not.
    EXPECT_TRUE(chart.tracker.filterHoldsSlots(69, 70));
    EXPECT_TRUE(chart.tracker.filterHoldsSlots(70, 69));
    EXPECT_FALSE(chart.tracker.filterHoldsSlots(69, 69));
    EXPECT_FALSE(chart.tracker.filterHoldsSlots(69, 71));

    // Another column's condition leaves the range held; switching the filter off does not.
    chart.engine.checkColumnValues(kStation, {small(2)});
    EXPECT_TRUE(chart.tracker.filterHoldsSlots(69, 70));
    chart.engine.setFilterActive(false);
    EXPECT_FALSE(chart.tracker.filterHoldsSlots(69, 70));
    chart.engine.setFilterActive(true);
    EXPECT_TRUE(chart.tracker.filterHoldsSlots(69, 70));

    // Or-ed with another condition, the range no longer narrows anything.
    FilterGroup either = chart.engine.criteria().root;
    either.op = GroupOperator::Or;
    chart.engine.setFilter(either);
    EXPECT_FALSE(chart.tracker.filterHoldsSlots(69, 70));

    chart.engine.clearFilter();
    chart.tracker.filterSlots(0, 0);
    EXPECT_TRUE(chart.tracker.filterHoldsSlots(0, 0));
    chart.engine.clearFilter();
    EXPECT_FALSE(chart.tracker.filterHoldsSlots(0, 0));
}

}  // namespace
}  // namespace clavix::testing
