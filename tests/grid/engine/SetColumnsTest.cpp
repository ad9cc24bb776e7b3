/*
 * Tests the Location and Session No. columns that a set table carries in addition to a single
 * session's columns. It covers column counts, refusal of those columns on a plain session,
 * filtering, grouping, search, copying and the filter list. It also checks that their conditions
 * and grouping are dropped when the table becomes a single session, that they count in the summary
 * and activity chart, and that filter files name them by their fields.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ActivityTracker.h"
#include "FilterDescription.h"
#include "FilterFile.h"
#include "LogGridEngine.h"
#include "SetTableFixture.h"
#include "SummaryCounts.h"
#include "SummaryTracker.h"

namespace clavix::testing {
namespace {

// Fixed date and numbers, so presses differ only in time, button and employee.
Press press(const char* time, const char* button, const char* employee) {
    return {.date = day(2026, 12, 11),
            .time = text(time),
            .billNo = number(1),
            .tranId = number(1),
            .name = text(button),
            .empName = text(employee)};
}

// Two stores; the harbour's sessions 35 and 348, the mall's 7, in the set's row order.
std::vector<SetPress> twoStores() {
    return {
        {"Harbour", 35, press("09:00:00", "Void", "Ann")},
        {"Harbour", 35, press("09:20:00", "Latte", "Ann")},
        {"Harbour", 348, press("09:05:00", "Void", "Bob")},
        {"Mall", 7, press("10:00:00", "Void", "Cy")},
        {"Mall", 7, press("10:01:00", "Tea", "Cy")},
    };
}

// Gives each visible row's text in one grid column, taking the group text for group rows.
std::vector<std::string> column(const LogGridEngine& engine, int gridColumn) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(engine.visibleRowCount()));
    for (int row = 0; row < engine.visibleRowCount(); ++row) {
        texts.push_back(engine.isDataRow(row) ? engine.displayText(row, gridColumn).toStdString()
                                              : engine.groupRowText(row).toStdString());
    }
    return texts;
}

TEST(SetColumns, showTheFieldsTheTableHoldsAndOnlyThose) {
    auto plain = makeSessionTable({{}});
    auto sessions = makeSetTable(twoStores(), false);
    auto stores = makeSetTable(twoStores());
    // The plain session, the set made with false and the default set give 11, 12 and 13 columns.
    EXPECT_EQ(LogGridEngine(*plain).columnCount(), 11);
    EXPECT_EQ(LogGridEngine(*sessions).columnCount(), 12);
    EXPECT_EQ(LogGridEngine(*stores).columnCount(), 13);

    LogGridEngine engine(*stores);
    EXPECT_EQ(column(engine, kLocation),
              (std::vector<std::string>{"Harbour", "Harbour", "Harbour", "Mall", "Mall"}));
    EXPECT_EQ(column(engine, kSessionNo), (std::vector<std::string>{"35", "35", "348", "7", "7"}));

    // One session's grid has no such columns: asking for them is a fault, said as such.
    LogGridEngine single(*plain);
    // Asking a plain session's engine for a set column throws invalid_argument. For a filter, the
    // message names the column, and the criteria stay empty.
    EXPECT_THROW(single.columnFilterList(kSessionNo), std::invalid_argument);
    EXPECT_THROW(single.setGrouping({kLocation}), std::invalid_argument);
    try {
        single.setFilter({GroupOperator::And, {equal(kSessionNo, number(35))}});
        FAIL() << "a set's column was accepted on one session's grid";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Session No."), std::string::npos) << error.what();
    }
    EXPECT_TRUE(single.criteria().isEmpty());
}

TEST(SetColumns, filterGroupSearchAndCopyLikeTheOtherColumns) {
    auto table = makeSetTable(twoStores());
    LogGridEngine engine(*table);

    const auto list = engine.columnFilterList(kSessionNo);
    std::vector<std::string> values;
    for (const FilterListEntry& entry : list) {
        if (entry.kind == FilterListEntry::Kind::Value) {
            values.push_back(entry.text.toStdString());
        }
    }
    // Session numbers are listed numerically (7, 35, 348), not as text, where "348" would sort
    // before "7".
    EXPECT_EQ(values, (std::vector<std::string>{"7", "35", "348"}));

    // The ticked sessions and the Location LIKE condition join under And, so only Harbour's
    // session 35 (records 0 and 1) passes.
    engine.checkColumnValues(kSessionNo, {number(35), number(7)});
    engine.setColumnConditions(
        kLocation, {GroupOperator::And,
                    {FilterCondition::compare(kLocation, FilterOperator::Like, text("Har%"))}});
    EXPECT_EQ(engine.filterDescription().toStdString(),
              "((Session No. = 35) or (Session No. = 7)) and (Location LIKE Har%)");
    EXPECT_EQ(engine.passingRecords(), (std::vector<std::uint32_t>{0, 1}));

    engine.clearFilter();
    engine.setGrouping({kLocation, kSessionNo});
    engine.setAllExpanded(true);
    // Groups are nested location, then session, and keep the set's row order.
    EXPECT_EQ(column(engine, kButton),
              (std::vector<std::string>{"Location : Harbour", "Session No. : 35", "Void", "Latte",
                                        "Session No. : 348", "Void", "Location : Mall",
                                        "Session No. : 7", "Void", "Tea"}));
    engine.setGrouping({});

    // "3" matches 35 at row 0. "34" then skips to 348 at row 2. Switching to Location restarts the
    // text, and "M" finds row 3.
    const auto found = engine.searchType(QStringLiteral("3"), 0, kSessionNo);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, 0);
    EXPECT_EQ(engine.searchType(QStringLiteral("4"), 0, kSessionNo), std::optional<int>(2));
    EXPECT_EQ(engine.searchType(QStringLiteral("M"), 0, kLocation), std::optional<int>(3));
    engine.endSearch();

    // A single selected row copies as the caption line, CRLF, then that row tab-separated.
    EXPECT_EQ(
        engine.clipboardText({kLocation, kSessionNo, kButton}, std::vector<int>{2}).toStdString(),
        "Location\tSession No.\tButton Pressed\r\nHarbour\t348\tVoid");
}

TEST(SetColumns, leaveWithTheSetAndTakeTheirConditionsAndGroupingAlong) {
    auto table = makeSetTable(twoStores());
    LogGridEngine engine(*table);
    // The filter mixes a button condition with an Or group made only of set columns.
    engine.setFilter({GroupOperator::And,
                      {equal(kButton, text("Void")), FilterGroup{GroupOperator::Or,
                                                                 {equal(kLocation, text("Mall")),
                                                                  equal(kSessionNo, number(7))}}}});
    engine.setGrouping({kSessionNo, kEmpName});
    int criteriaChanges = 0;
    int groupingChanges = 0;
    QObject::connect(&engine, &LogGridEngine::criteriaChanged, [&] { ++criteriaChanges; });
    QObject::connect(&engine, &LogGridEngine::groupingChanged, [&] { ++groupingChanges; });

    // The replacement table is a single session. The set columns go, the Or group goes with them,
    // and the session grouping is dropped, each change announced once.
    table->replaceWith(std::move(*makeSessionTable({press("09:00:00", "Void", "Ann")})));

    EXPECT_EQ(engine.columnCount(), 11);
    EXPECT_EQ(engine.filterDescription().toStdString(), "(Button Pressed = Void)");
    EXPECT_EQ(engine.grouping(), std::vector<int>{kEmpName});
    EXPECT_EQ(criteriaChanges, 1);
    EXPECT_EQ(groupingChanges, 1);
}

TEST(SetColumns, countInTheSummaryAndTheActivityChartAsTheFilterPasses) {
    auto table = makeSetTable(twoStores());
    LogGridEngine engine(*table);
    SummaryTracker summary(engine, *table);
    summary.setActive(true);
    summary.setDownColumn(kLocation);
    summary.setAcrossColumn(kSessionNo);
    ActivityTracker activity(engine, *table);
    activity.setActive(true);

    // Three presses are "Void": Harbour 35, Harbour 348 and Mall 7. The summary and chart count
    // only these.
    engine.checkColumnValues(kButton, {text("Void")});

    std::vector<std::size_t> rows(summary.table().rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = row;
    }
    EXPECT_EQ(summaryClipboardText(summary.table(), rows)
                  .replace(QLatin1Char('\t'), QLatin1Char('|'))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                  .toStdString(),
              "Location|Session No. 35|Session No. 348|Session No. 7|Total\n"
              "Harbour|1|1|0|2\n"
              "Mall|0|0|1|1\n"
              "Total|1|1|1|3");
    std::uint64_t charted = 0;
    for (std::size_t slot = 0; slot < activity.counts().slotCount; ++slot) {
        charted += activity.counts().slotTotal(slot);
    }
    EXPECT_EQ(charted, 3u);
    // Narrowing to Mall leaves one charted press.
    engine.checkColumnValues(kLocation, {text("Mall")});
    charted = 0;
    for (std::size_t slot = 0; slot < activity.counts().slotCount; ++slot) {
        charted += activity.counts().slotTotal(slot);
    }
    EXPECT_EQ(charted, 1u);
}

TEST(SetColumns, filterFilesNameThemByTheirFieldsAndReadThemBack) {
    const FilterGroup root{
        GroupOperator::And,
        {FilterCondition::in(kLocation, {text("Harbour"), text("Mall")}),
         FilterCondition::between(kSessionNo, number(340), number(349)),
         FilterCondition::compare(kSessionNo, FilterOperator::Like, text("3%"))}};
    // The written file names set columns by their fields, LOCATION and SESSION_NO, and reading it
    // back gives an equal tree.
    const std::string written = writeFilter(root);
    EXPECT_NE(written.find("condition LOCATION in \"Harbour\" \"Mall\""), std::string::npos)
        << written;
    EXPECT_NE(written.find("condition SESSION_NO between 340 349"), std::string::npos) << written;
    EXPECT_EQ(readFilter(written), root);

    // A file written by hand in the same format also reads back, and describes its conditions by
    // the grid's column titles.
    const std::string documented =
        "clavix-filter 1\n"
        "group and\n"
        "  condition LOCATION equal \"Harbour\"\n"
        "  condition SESSION_NO between 340 349\n"
        "  condition BTN_NAME like \"%VOID%\"\n"
        "end\n";
    EXPECT_EQ(filterDescription(criteriaOf(readFilter(documented))),
              "(Location = Harbour) and (Session No. between 340 and 349) and "
              "(Button Pressed LIKE %VOID%)");
}

}  // namespace
}  // namespace clavix::testing
