/*
 * Tests the per-column filter list and the check-box actions that edit the engine's filter
 * criteria. columnFilterList gives the fixed entries, with Blanks and NonBlanks added only when
 * the column holds a null, followed by the distinct values in ascending order. Values the current
 * filter selects are marked as checked. checkColumnValues, checkColumnNonBlanks and checkColumnAll
 * replace one column's conditions and leave the others alone. The results are read back through
 * filterDescription, visibleRowCount and criteria().active, and the free functions checkColumnAll
 * and filterDescription are also tested directly on a FilterCriteria.
 */
#include "ColumnFilter.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "FilterDescription.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

using Kind = FilterListEntry::Kind;

// Flattens each entry to its text plus " [x]" when checked, so one vector comparison checks both
// the labels and the check marks.
std::vector<std::string> texts(const std::vector<FilterListEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(entry.text.toStdString() + (entry.checked ? " [x]" : ""));
    }
    return result;
}

class ColumnFilterTest : public ::testing::Test {
protected:
    std::unique_ptr<WorkingTable> table = makeSessionTable({
        {.stn = small(10), .billNo = number(7), .empName = text("ann"), .transType = text("Tabs")},
        {.stn = small(2), .billNo = number(7), .empName = text("Bob"), .transType = text("Tables")},
        {.stn = small(3), .billNo = number(2.5), .transType = text("Tabs")},
        {.stn = small(2),
         .billNo = number(-1),
         .empName = text("ann"),
         .transType = text("Delivery / Quick Srv")},
    });
    LogGridEngine engine{*table};
};

TEST_F(ColumnFilterTest, listsDistinctValuesAscendingAfterTheFixedEntries) {
    // Stations sort as numbers, so 10 comes after 3.
    EXPECT_EQ(texts(engine.columnFilterList(kStation)),
              (std::vector<std::string>{"(All)", "(Custom...)", "2", "3", "10"}));
    EXPECT_EQ(texts(engine.columnFilterList(kOrderNo)),
              (std::vector<std::string>{"(All)", "(Custom...)", "-1", "2.5", "7"}));
    // Blanks and NonBlanks only for a column that holds a null; texts by character code.
    EXPECT_EQ(texts(engine.columnFilterList(kEmpName)),
              (std::vector<std::string>{"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "Bob",
                                        "ann"}));
    // Entry 3 is NonBlanks and entry 4 is the first value, which carries its typed Value and not
    // just its text.
    const auto entries = engine.columnFilterList(kEmpName);
    EXPECT_EQ(entries[0].kind, Kind::All);
    EXPECT_EQ(entries[3].kind, Kind::NonBlanks);
    EXPECT_EQ(entries[4].value, text("Bob"));
}

TEST(ColumnFilter, ordersTextsByTheCharactersTheyShowAs) {
    // Stored as Windows-1252: the euro sign is byte 0x80 but U+20AC, after e-acute (U+00E9).
    auto table = makeSessionTable(
        {{.name = text("\x80")}, {.name = text("\xe9")}, {.name = text("e")}, {.name = text("E")}});
    LogGridEngine engine(*table);

    EXPECT_EQ(texts(engine.columnFilterList(kButton)),
              (std::vector<std::string>{"(All)", "(Custom...)", "E", "e", "\u00e9", "\u20ac"}));
    // Keeping values below the euro byte leaves three rows, E, e and e-acute, so the filter
    // comparison also goes by character rather than by byte.
    engine.setFilter({GroupOperator::And,
                      {FilterCondition::compare(kButton, FilterOperator::Less, text("\x80"))}});
    EXPECT_EQ(engine.visibleRowCount(), 3);
}

TEST_F(ColumnFilterTest, checkingValuesBuildsTheDescribedConditions) {
    // Checking two columns in turn puts one condition for each into the root And group.
    engine.checkColumnValues(kPosMode, {text("Tabs")});
    engine.checkColumnValues(kStation, {small(2)});
    EXPECT_EQ(engine.filterDescription().toStdString(), "(POS Mode = Tabs) and (Station = 2)");

    // Checking a second value replaces Station's single condition with an Or group of both values,
    // while the POS Mode condition stays.
    engine.checkColumnValues(kStation, {small(2), small(3)});
    EXPECT_EQ(engine.filterDescription().toStdString(),
              "(POS Mode = Tabs) and ((Station = 2) or (Station = 3))");
    EXPECT_EQ(texts(engine.columnFilterList(kStation)),
              (std::vector<std::string>{"(All)", "(Custom...)", "2 [x]", "3 [x]", "10"}));
    // Only the station 3 row is both Tabs and station 2 or 3.
    EXPECT_EQ(engine.visibleRowCount(), 1);

    // Checking (All) removes that column's condition, which leaves the Station group as the only
    // item.
    engine.checkColumnAll(kPosMode);
    EXPECT_EQ(engine.filterDescription().toStdString(), "((Station = 2) or (Station = 3))");
}

TEST_F(ColumnFilterTest, checkedValuesStandInTheRootWhenItIsAnOrGroup) {
    // With an Or root, the checked values join it as siblings rather than as an inner group.
    // Tables or 3 or 10 then matches the rows with stations 10 and 3 and the Tables row at station
    // 2.
    engine.setFilter({GroupOperator::Or, {equal(kPosMode, text("Tables"))}});
    engine.checkColumnValues(kStation, {small(3), small(10)});

    EXPECT_EQ(engine.filterDescription().toStdString(),
              "(POS Mode = Tables) or (Station = 3) or (Station = 10)");
    EXPECT_EQ(engine.visibleRowCount(), 3);
}

TEST_F(ColumnFilterTest, blanksAndNonBlanksReplaceTheColumnsConditions) {
    // A default Value stands for (Blanks) and becomes an "= blank" condition next to Bob.
    engine.checkColumnValues(kEmpName, {Value(), text("Bob")});
    EXPECT_EQ(engine.filterDescription().toStdString(),
              "((Employee Name = blank) or (Employee Name = Bob))");
    EXPECT_EQ(texts(engine.columnFilterList(kEmpName)),
              (std::vector<std::string>{"(All)", "(Custom...)", "(Blanks) [x]", "(NonBlanks)",
                                        "Bob [x]", "ann"}));

    // NonBlanks replaces both checked conditions, and three of the four rows have an employee
    // name.
    engine.checkColumnNonBlanks(kEmpName);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Employee Name <> blank)");
    EXPECT_EQ(engine.visibleRowCount(), 3);
}

TEST_F(ColumnFilterTest, marksNoValueThatANegatingGroupHolds) {
    // Station 3 appears only inside a NotOr group, so it stays unchecked, while the plain
    // condition on 2 marks that value.
    engine.setFilter({GroupOperator::And,
                      {equal(kStation, small(2)),
                       FilterGroup{GroupOperator::NotOr, {equal(kStation, small(3))}}}});

    EXPECT_EQ(texts(engine.columnFilterList(kStation)),
              (std::vector<std::string>{"(All)", "(Custom...)", "2 [x]", "3", "10"}));
}

TEST_F(ColumnFilterTest, onlyTheCheckBoxSwitchesTheFilterOff) {
    engine.checkColumnValues(kStation, {small(2)});
    // A check-box change switches the filter on, even right after it was switched off.
    EXPECT_TRUE(engine.criteria().active);
    engine.rememberFilter(engine.criteria().root);

    engine.setFilterActive(false);
    engine.checkColumnValues(kPosMode, {text("Tabs")});
    EXPECT_TRUE(engine.criteria().active);
    engine.rememberFilter(engine.criteria().root);

    engine.setFilterActive(false);
    // Checking (All) only removes a condition, so the filter stays off.
    engine.checkColumnAll(kPosMode);
    EXPECT_FALSE(engine.criteria().active);
    engine.rememberFilter(engine.criteria().root);
    // Recalling a remembered filter restores its conditions but not the switch, so all four rows
    // stay visible.
    engine.applyRecentFilter(1);
    EXPECT_FALSE(engine.criteria().active);
    EXPECT_EQ(engine.visibleRowCount(), 4);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Station = 2) and (POS Mode = Tabs)");

    engine.checkColumnNonBlanks(kEmpName);
    EXPECT_TRUE(engine.criteria().active);
    engine.setFilterActive(false);
    // Clearing while the filter is off leaves it off and empties the root.
    engine.clearFilter();
    EXPECT_FALSE(engine.criteria().active);
    EXPECT_EQ(engine.filterDescription().toStdString(), "<Filter is Empty>");
}

TEST(ColumnFilter, leavesConditionsOnOtherColumnsAndMixedGroupsInPlace) {
    // Station appears alone in the first condition and inside the NotOr group, but it is mixed
    // with Area inside the Or group. Only the two Station-only items are dropped, and the mixed
    // group and the Area condition remain.
    FilterCriteria criteria = criteriaOf(
        {GroupOperator::And,
         {equal(kStation, small(1)),
          FilterGroup{GroupOperator::Or, {equal(kStation, small(4)), equal(kArea, small(1))}},
          equal(kArea, small(2)), FilterGroup{GroupOperator::NotOr, {equal(kStation, small(5))}}}},
        false);

    checkColumnAll(criteria, kStation);

    EXPECT_EQ(filterDescription(criteria).toStdString(),
              "((Station = 4) or (Area = 1)) and (Area = 2)");
    // Removing conditions does not switch the criteria on.
    EXPECT_FALSE(criteria.active);
}

}  // namespace
}  // namespace clavix::testing
