/*
 * Tests how LogGridEngine handles whole-table events and filter settings: a close and reopen that
 * keeps filter and grouping for the new session, a switched-off filter, replacement of one
 * column's conditions, relative date conditions under an injected clock, refusal of unknown
 * columns, and an engine destroyed before its table.
 */
#include "LogGridEngine.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace clavix::testing {
namespace {

TEST(LogGridEngine, appliesItsFilterAndGroupingToEveryNewSessionAtOnce) {
    auto table = makeSessionTable({{.stn = small(2)}, {.stn = small(3)}});
    LogGridEngine engine(*table);
    engine.checkColumnValues(kStation, {small(2)});
    engine.setGrouping({kPosMode});
    int changes = 0;
    QObject::connect(&engine, &LogGridEngine::visibleRowsChanged, [&changes] { ++changes; });

    // Closing empties the grid, but the station filter and mode grouping are expected to stay in
    // force for the records appended after Open.
    table->Close();
    EXPECT_EQ(engine.visibleRowCount(), 0);
    table->Open();
    append(*table, {.stn = small(2), .transType = text("Tabs")});
    append(*table, {.stn = small(3), .transType = text("Tabs")});
    append(*table, {.stn = small(2), .transType = text("Tables")});

    // Five visibleRowsChanged signals in all are expected across the close, the reopen and the
    // three appends.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Station = 2)");
    EXPECT_TRUE(engine.criteria().active);
    EXPECT_EQ(engine.grouping(), std::vector<int>{kPosMode});
    // Only the two station-2 records pass, one per mode, giving two closed group rows. "Tables"
    // sorts before "Tabs", so "Tabs" is row 1, and opening it shows record 0 at row 2.
    ASSERT_EQ(engine.visibleRowCount(), 2);
    EXPECT_EQ(engine.groupRowText(1).toStdString(), "POS Mode : Tabs");
    engine.setExpanded(1, true);
    EXPECT_EQ(engine.recordAt(2), 0u);
}

TEST(LogGridEngine, aSwitchedOffFilterShowsEveryRecordAndKeepsItsDescription) {
    auto table = makeSessionTable({{.stn = small(2)}, {.stn = small(3)}});
    LogGridEngine engine(*table);
    int criteriaChanges = 0;
    QObject::connect(&engine, &LogGridEngine::criteriaChanged,
                     [&criteriaChanges] { ++criteriaChanges; });

    // Station 9 matches nothing. Switching the filter off shows both records yet keeps its
    // description, and setFilter and setFilterActive each emit one criteriaChanged.
    engine.setFilter({GroupOperator::And, {equal(kStation, small(9))}});
    EXPECT_EQ(engine.visibleRowCount(), 0);
    engine.setFilterActive(false);

    EXPECT_EQ(engine.visibleRowCount(), 2);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Station = 9)");
    EXPECT_EQ(criteriaChanges, 2);
}

TEST(LogGridEngine, replacesAColumnsConditionsByTheCustomDialogsOnes) {
    auto table = makeSessionTable(
        {{.billNo = number(5)}, {.billNo = number(50)}, {.billNo = number(500)}, {}});
    LogGridEngine engine(*table);
    // Ticked values on the order-number column are replaced wholesale by each setColumnConditions
    // call. The descriptions show how Or, And and NotOr groups render, NotOr as "not (...)".
    engine.checkColumnValues(kOrderNo, {number(5), number(50)});
    engine.setFilterActive(false);

    engine.setColumnConditions(
        kOrderNo, {GroupOperator::Or,
                   {FilterCondition::compare(kOrderNo, FilterOperator::Less, number(10)),
                    FilterCondition::compare(kOrderNo, FilterOperator::Greater, number(100))}});

    EXPECT_EQ(engine.filterDescription().toStdString(), "((Order No. < 10) or (Order No. > 100))");
    EXPECT_EQ(engine.visibleRowCount(), 3);
    engine.setColumnConditions(kOrderNo,
                               {GroupOperator::And, {FilterCondition::notBlank(kOrderNo)}});
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Order No. <> blank)");
    engine.setColumnConditions(kOrderNo,
                               {GroupOperator::NotOr, {FilterCondition::notBlank(kOrderNo)}});
    EXPECT_EQ(engine.filterDescription().toStdString(), "(not ((Order No. <> blank)))");
    // Under "not (Order No. <> blank)" only one of the four records is expected to pass.
    EXPECT_EQ(engine.visibleRowCount(), 1);
}

TEST(LogGridEngine, countsRelativeDatesFromTheClockWhenTheFilterIsApplied) {
    auto table = makeSessionTable({{.date = day(2026, 12, 10)}, {.date = day(2026, 12, 11)}});
    LogGridEngine engine(*table);
    // The filter reads the date from the injected clock. Today (11 Dec) passes record 1; moving
    // the clock to 10 Dec makes record 0 pass instead, while the description stays relative.
    engine.setClock([] { return Date::fromYmd(2026, 12, 11); }, 1);
    engine.setFilter({GroupOperator::And, {FilterCondition::inPeriod(kDate, DatePeriod::Today)}});
    EXPECT_EQ(engine.recordAt(0), 1u);

    engine.setClock([] { return Date::fromYmd(2026, 12, 10); }, 1);
    EXPECT_EQ(engine.recordAt(0), 0u);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Date is today)");
    // An empty clock function, and a second argument of 0, are both refused with invalid_argument.
    EXPECT_THROW(engine.setClock({}, 1), std::invalid_argument);
    EXPECT_THROW(engine.setClock([] { return Date(); }, 0), std::invalid_argument);
}

TEST(LogGridEngine, refusesAConditionOnAnUnknownColumnAndKeepsItsFilter) {
    auto table = makeSessionTable({{.stn = small(2)}, {.stn = small(3)}});
    LogGridEngine engine(*table);
    engine.checkColumnValues(kStation, {small(2)});
    engine.rememberFilter(engine.criteria().root);
    FilterCondition unknown = equal(kStation, small(3));
    // Column 11 is set by hand as a column the engine does not know.
    unknown.column = 11;

    // The bad condition sits inside a nested group. The throw, like the one for column -1, must
    // leave the earlier station filter, its single visible row and the one remembered filter
    // unchanged.
    EXPECT_THROW(
        engine.setFilter({GroupOperator::Or, {FilterGroup{GroupOperator::And, {unknown}}}}),
        std::invalid_argument);
    EXPECT_THROW(engine.checkColumnValues(-1, {small(2)}), std::invalid_argument);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Station = 2)");
    EXPECT_EQ(engine.visibleRowCount(), 1);
    EXPECT_EQ(engine.recentFilters().size(), 1u);
}

TEST(LogGridEngine, aTableThatOutlivesItsEngineChangesSafely) {
    auto table = makeSessionTable({{.stn = small(2)}});
    { LogGridEngine engine(*table); }
    // Appending after the engine is gone must still work and add the record.
    append(*table, {.stn = small(3)});
    EXPECT_EQ(table->RecordCount(), 2u);
}

}  // namespace
}  // namespace clavix::testing
