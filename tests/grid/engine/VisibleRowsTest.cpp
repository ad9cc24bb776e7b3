/*
 * Checks how LogGridEngine turns passing records into visible rows. Without grouping there is one
 * row per record. With grouping there are nested group header rows that open and close, with that
 * state kept across filter changes and reloads. The tests also cover value lookup and the
 * rejection of bad rows and columns. shown() renders each visible row as indented text so that
 * expectations read like the grid. The fixture's five records are stations 10, 2, 2, 10, 2, with
 * POS Mode Tabs, tabs, Tabs, null, Tabs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "EngineFixture.h"
#include "LogGridEngine.h"
#include "ValueComparison.h"

namespace clavix::testing {
namespace {

// What the grid shows, one line per visible row: group rows by their text and level, data
// rows by their record.
std::vector<std::string> shown(const LogGridEngine& engine) {
    std::vector<std::string> lines;
    // Each line is indented by groupLevel. Data rows show "#record", and group rows show their
    // text followed by " -" when open or " +" when closed.
    for (int row = 0; row < engine.visibleRowCount(); ++row) {
        if (engine.isDataRow(row)) {
            lines.push_back(std::string(static_cast<std::size_t>(engine.groupLevel(row)), ' ') +
                            "#" + std::to_string(engine.recordAt(row)));
        } else {
            lines.push_back(std::string(static_cast<std::size_t>(engine.groupLevel(row)), ' ') +
                            engine.groupRowText(row).toStdString() +
                            (engine.isExpanded(row) ? " -" : " +"));
        }
    }
    return lines;
}

using Lines = std::vector<std::string>;

class VisibleRowsTest : public ::testing::Test {
protected:
    std::unique_ptr<WorkingTable> table = makeSessionTable({
        {.stn = small(10), .billNo = number(1), .transType = text("Tabs")},
        {.stn = small(2), .billNo = number(2), .transType = text("tabs")},
        {.stn = small(2), .billNo = number(3), .transType = text("Tabs")},
        {.stn = small(10), .billNo = number(4)},
        {.stn = small(2), .billNo = number(5), .transType = text("Tabs")},
    });
    LogGridEngine engine{*table};
};

// A filter that nothing passes leaves zero visible rows, not an error.
TEST_F(VisibleRowsTest, withoutGroupingShowsPassingRecordsInRecordOrder) {
    EXPECT_EQ(shown(engine), (Lines{"#0", "#1", "#2", "#3", "#4"}));
    engine.setFilter({GroupOperator::And, {equal(kStation, small(2))}});
    EXPECT_EQ(shown(engine), (Lines{"#1", "#2", "#4"}));
    engine.setFilter({GroupOperator::And, {equal(kStation, small(7))}});
    EXPECT_EQ(engine.visibleRowCount(), 0);
}

// The null mode sorts first with empty text. "Tabs" and "tabs" form separate groups, with the
// capital first.
TEST_F(VisibleRowsTest, groupsStartCollapsedWithNullsFirstAndLetterCaseApart) {
    engine.setGrouping({kPosMode});
    EXPECT_EQ(shown(engine), (Lines{"POS Mode :  +", "POS Mode : Tabs +", "POS Mode : tabs +"}));
    EXPECT_FALSE(engine.isDataRow(0));
    // A group row has no record, so asking for one throws.
    EXPECT_THROW(engine.recordAt(0), std::invalid_argument);

    engine.setExpanded(1, true);
    EXPECT_EQ(shown(engine), (Lines{"POS Mode :  +", "POS Mode : Tabs -", " #0", " #2", " #4",
                                    "POS Mode : tabs +"}));
    EXPECT_EQ(engine.value(2, kPosMode), text("Tabs"));
    EXPECT_EQ(engine.value(2, kOrderNo), number(1));
    // A group row carries no value for a column it does not group by.
    EXPECT_TRUE(engine.value(1, kOrderNo).isNull());

    engine.setExpanded(1, false);
    EXPECT_EQ(engine.visibleRowCount(), 3);
}

// Station 2 precedes 10, so the comparison is numeric, not textual. Expanding row 1 pushes Station
// 10 down to row 5.
TEST_F(VisibleRowsTest, nestsGroupsInGroupingOrderAndSortsNumbersByValue) {
    engine.setGrouping({kStation, kPosMode});
    engine.setExpanded(0, true);
    EXPECT_EQ(shown(engine), (Lines{"Station : 2 -", " POS Mode : Tabs +", " POS Mode : tabs +",
                                    "Station : 10 +"}));
    engine.setExpanded(1, true);
    engine.setExpanded(5, true);
    EXPECT_EQ(shown(engine),
              (Lines{"Station : 2 -", " POS Mode : Tabs -", "  #2", "  #4", " POS Mode : tabs +",
                     "Station : 10 -", " POS Mode :  +", " POS Mode : Tabs +"}));

    engine.setAllExpanded(false);
    EXPECT_EQ(shown(engine), (Lines{"Station : 2 +", "Station : 10 +"}));
    engine.setAllExpanded(true);
    // Eleven rows: 2 station groups, 4 mode groups beneath them (Tabs and tabs under 2, null and
    // Tabs under 10) and the 5 records.
    EXPECT_EQ(engine.visibleRowCount(), 11);
}

TEST_F(VisibleRowsTest, keepsExpandedGroupsAcrossFilterChangesButNotAcrossNewGroupings) {
    engine.setGrouping({kStation});
    engine.setExpanded(1, true);
    engine.setFilter({GroupOperator::And,
                      {FilterCondition::compare(kOrderNo, FilterOperator::Greater, number(1))}});
    // The Order No. > 1 filter drops record 0, and Station 10 stays open, now holding only #3.
    EXPECT_EQ(shown(engine), (Lines{"Station : 2 +", "Station : 10 -", " #3"}));

    // Setting even the same grouping again closes every group.
    engine.setGrouping({kStation});
    EXPECT_EQ(shown(engine), (Lines{"Station : 2 +", "Station : 10 +"}));
}

// "Expand all" opens the groups a later filter change brings too, except those closed by hand
// since, and holds nothing per group: a million one-record groups open at no cost.
TEST_F(VisibleRowsTest, expandingAllOpensTheGroupsThatLaterChangesBringToo) {
    engine.setFilter({GroupOperator::And, {equal(kStation, small(2))}});
    engine.setGrouping({kStation, kPosMode});
    engine.setAllExpanded(true);
    engine.setExpanded(1, false);
    EXPECT_EQ(shown(engine),
              (Lines{"Station : 2 -", " POS Mode : Tabs +", " POS Mode : tabs -", "  #1"}));

    // Clearing the filter brings back station 10, and its groups arrive open because "expand all"
    // is still in force.
    engine.clearFilter();
    EXPECT_EQ(shown(engine),
              (Lines{"Station : 2 -", " POS Mode : Tabs +", " POS Mode : tabs -", "  #1",
                     "Station : 10 -", " POS Mode :  -", "  #3", " POS Mode : Tabs -", "  #0"}));
    engine.setExpanded(4, false);
    // Collapsing all also forgets the inner groups' states: after station 2 is reopened, tabs
    // shows closed.
    engine.setAllExpanded(false);
    engine.setExpanded(0, true);
    EXPECT_EQ(shown(engine), (Lines{"Station : 2 -", " POS Mode : Tabs +", " POS Mode : tabs +",
                                    "Station : 10 +"}));
}

// A group opened inside one that is closed again stays open, to show when its outer group opens.
TEST(VisibleRows, keepsGroupsOpenByTheirValuesInANewSession) {
    auto table = makeSessionTable({
        {.date = day(2026, 12, 10), .billNo = number(7.5)},
        {.date = day(2026, 12, 11), .billNo = number(7.5)},
        {.date = day(2026, 12, 11)},
    });
    LogGridEngine engine(*table);
    engine.setGrouping({kDate, kOrderNo});
    engine.setExpanded(1, true);
    engine.setExpanded(2, true);
    EXPECT_EQ(shown(engine), (Lines{"Date : 12/10/26 +", "Date : 12/11/26 -", " Order No. :  -",
                                    "  #2", " Order No. : 7.5 +"}));
    engine.setExpanded(1, false);

    table->Close();
    table->Open();
    append(*table, {.date = day(2026, 12, 11), .billNo = number(7.5)});
    append(*table, {.date = day(2026, 12, 9)});
    append(*table, {.date = day(2026, 12, 11)});
    append(*table, {.date = day(2026, 12, 10), .billNo = number(7.5)});
    EXPECT_EQ(shown(engine), (Lines{"Date : 12/9/26 +", "Date : 12/10/26 +", "Date : 12/11/26 +"}));
    engine.setExpanded(2, true);

    EXPECT_EQ(shown(engine), (Lines{"Date : 12/9/26 +", "Date : 12/10/26 +", "Date : 12/11/26 -",
                                    " Order No. :  -", "  #2", " Order No. : 7.5 +"}));
}

// With station 10 open, record 3 shows at row 3, after the two group rows and #0. Record 1 sits in
// the closed station 2, and record 99 does not exist, so both give -1.
TEST_F(VisibleRowsTest, findsTheVisibleRowOfARecord) {
    engine.setGrouping({kStation});
    engine.setExpanded(1, true);
    EXPECT_EQ(engine.visibleRowOfRecord(3), 3);
    EXPECT_EQ(engine.visibleRowOfRecord(1), -1);
    EXPECT_EQ(engine.visibleRowOfRecord(99), -1);
}

TEST_F(VisibleRowsTest, rejectsRowsThatAreNotVisibleAndUnknownColumns) {
    EXPECT_THROW(engine.isDataRow(5), std::out_of_range);
    EXPECT_THROW(engine.value(-1, kStation), std::out_of_range);
    EXPECT_THROW(engine.setGrouping({kStation, 11}), std::invalid_argument);
    EXPECT_THROW(engine.setGrouping({kStation, kStation}), std::invalid_argument);
    EXPECT_THROW(engine.value(0, 42), std::invalid_argument);
    EXPECT_THROW(engine.displayText(0, -1), std::invalid_argument);
    EXPECT_THROW(engine.columnFilterList(11), std::invalid_argument);
    EXPECT_THROW(engine.searchType("2", 0, 11), std::invalid_argument);
    EXPECT_THROW(engine.clipboardText({kStation, 11}, std::vector<int>{0}), std::invalid_argument);
    // The refused grouping left the grouping unchanged and empty.
    EXPECT_TRUE(engine.grouping().empty());
}

// Fully expanded, the records must come out as a stable sort by the grouped columns' values.
TEST(VisibleRows, expandedOrderIsAStableSortByTheGroupedColumns) {
    std::mt19937 random(11);
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    const std::vector<const char*> modes{"Tabs", "tabs", "Tables", "", "\x80", "\xe9", "Z"};
    auto table = makeSessionTable();
    for (int row = 0; row < 400; ++row) {
        append(
            *table,
            {.date = pick(5) == 0 ? Value() : day(2026, 1 + pick(12), 1),
             .stn = pick(5) == 0 ? Value() : small(pick(30) - 10),
             .billNo = pick(5) == 0 ? Value() : number(pick(50) * (pick(2) == 0 ? 0.25 : 1e6)),
             .tranId = pick(5) == 0 ? Value() : number(pick(1000) - 500),
             .transType = pick(5) == 0 ? Value() : text(modes[static_cast<std::size_t>(pick(7))])});
    }
    LogGridEngine engine(*table);
    for (const auto& grouping : std::vector<std::vector<int>>{
             {kPosMode}, {kOrderNo, kStation}, {kDate, kPosMode, kStation}, {kTransNo}}) {
        engine.setGrouping(grouping);
        engine.setAllExpanded(true);
        std::vector<std::size_t> records;
        for (int row = 0; row < engine.visibleRowCount(); ++row) {
            if (engine.isDataRow(row)) {
                records.push_back(engine.recordAt(row));
            }
        }
        std::vector<std::size_t> expected(table->RecordCount());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            for (const int column : grouping) {
                const int order = compareValues(engine.value(engine.visibleRowOfRecord(a), column),
                                                engine.value(engine.visibleRowOfRecord(b), column));
                if (order != 0) {
                    return order < 0;
                }
            }
            // Equal keys return false, so the stable sort keeps record order, and the engine must
            // keep it too.
            return false;
        });
        EXPECT_EQ(records, expected);
    }
}

}  // namespace
}  // namespace clavix::testing
