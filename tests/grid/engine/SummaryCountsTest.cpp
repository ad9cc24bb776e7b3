/*
 * Checks the cross-tab that SummaryTracker builds over a LogGridEngine: each test makes a session
 * table from Press records and copies the summary to text. It compares that text, cell
 * descriptions or the engine's filter against exact expectations. Summary keeps the three objects
 * together, and the tracker follows the engine's filter and the table's appends. The tests cover
 * the four measures, rate denominators, the "Other" column, filtering by click, incremental
 * appends, hidden recounts, stand-out cells and rejected columns.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogGridEngine.h"
#include "ParallelParts.h"
#include "SummaryTracker.h"

namespace clavix::testing {
namespace {

// A missing employee, order or transaction becomes a null Value. It then counts under "(Blanks)"
// or as no order at all, so Bo's press with no order adds to his presses but not to his orders.
// The station defaults to 1, which the station filters in later tests rely on.
Press press(const char* employee, const char* button, std::optional<double> order,
            std::optional<double> transaction, int station = 1) {
    return {.stn = small(station),
            .billNo = order ? number(*order) : Value(),
            .tranId = transaction ? number(*transaction) : Value(),
            .name = text(button),
            .empName = employee == nullptr ? Value() : text(employee)};
}

// Ruby has orders 1-4, Bo 5 and 6 and a press without an order, and the blank name a void on
// Ruby's order 1 and a press without order or transaction.
std::vector<Press> shift() {
    // Worked counts for these twelve presses: Ruby has 6 presses, Bo 4 and the blank name 2.
    // Orders are Ruby 4, Bo 2 and blank 1, but the session has 6 distinct orders because order 1
    // is shared. Transactions are Ruby 5 (11 to 15), Bo 3 (21 to 23) and blank 1, for 9 in all,
    // since the last press has none.
    return {
        press("Ruby", "Void", 1, 11),  press("Ruby", "Latte", 1, 11), press("Ruby", "Void", 2, 12),
        press("Ruby", "Latte", 3, 13), press("Ruby", "Latte", 4, 14), press("Ruby", "Tea", 4, 15),
        press("Bo", "Void", 5, 21),    press("Bo", "Latte", 5, 21),   press("Bo", "Latte", 6, 22),
        press("Bo", "Latte", {}, 23),  press(nullptr, "Void", 1, 31), press(nullptr, "Tea", {}, {}),
    };
}

// The members are built in declaration order, so the table exists before the engine reads it and
// the engine before the tracker. Reordering them would dereference an empty pointer.
struct Summary {
    std::unique_ptr<WorkingTable> table;
    LogGridEngine engine;
    SummaryTracker tracker;

    explicit Summary(const std::vector<Press>& presses)
        : table(makeSessionTable(presses)), engine(*table), tracker(engine, *table) {
        // It starts active. The closed-table test switches it off and on to check recounting while
        // hidden.
        tracker.setActive(true);
    }

    // The table as copied, the rows in their first order, tabs shown as "|".
    std::string text() const {
        // Row indices 0..n-1 select every summary row in stored order, so the copy holds the whole
        // table including the Total row.
        std::vector<std::size_t> rows(tracker.table().rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row] = row;
        }
        // Tabs become "|" and CRLF becomes "\n" so the expected grids read as single compact
        // strings.
        return summaryClipboardText(tracker.table(), rows)
            .replace(QLatin1Char('\t'), QLatin1Char('|'))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .toStdString();
    }
};

// The rows come in descending order of total in these cases, and so do the columns: Latte 6, Void
// 4, Tea 2 presses. For the rate, Bo's Latte is 3 presses over his 2 orders times 100, which is
// 150.0. Ruby's Latte is 3 over 4, which is 75.0. The Void total is 4 over the session's 6, which
// is 66.7. The (Blanks) and Bo rows tie at 200.0.
TEST(SummaryCounts, countsEachMeasureByEmployeeAndButtonWithTotalsBothWays) {
    const struct {
        SummaryMeasure measure;
        const char* expected;
    } cases[] = {
        {SummaryMeasure::Presses,
         "Employee Name|Latte|Void|Tea|Total\n"
         "Ruby|3|2|1|6\n"
         "Bo|3|1|0|4\n"
         "(Blanks)|0|1|1|2\n"
         "Total|6|4|2|12"},
        // An order counts once in a total, though two people pressed on it (order 1).
        {SummaryMeasure::Orders,
         "Employee Name|Latte|Void|Tea|Total\n"
         "Ruby|3|2|1|4\n"
         "Bo|2|1|0|2\n"
         "(Blanks)|0|1|0|1\n"
         "Total|5|3|1|6"},
        {SummaryMeasure::Transactions,
         "Employee Name|Latte|Void|Tea|Total\n"
         "Ruby|3|2|1|5\n"
         "Bo|3|1|0|3\n"
         "(Blanks)|0|1|0|1\n"
         "Total|6|4|1|9"},
        // Presses per 100 of the row's orders; the totals per 100 of the session's six. The
        // blank name's one order puts it first.
        {SummaryMeasure::PerHundredOrders,
         "Employee Name|Latte|Void|Tea|Total\n"
         "(Blanks)|0.0|100.0|100.0|200.0\n"
         "Bo|150.0|50.0|0.0|200.0\n"
         "Ruby|75.0|50.0|25.0|150.0\n"
         "Total|100.0|66.7|33.3|200.0"},
    };
    // On one thread, and split into parts of a row or two as a large table is.
    const ParallelLimits saved = parallelLimits();
    // The first field is the thread count, as the trace text shows. Each setting must produce
    // identical text.
    for (const ParallelLimits limits : {ParallelLimits{1, 1}, ParallelLimits{3, 1}}) {
        setParallelLimits(limits);
        // The tracker is rebuilt under each limit, while the measures are switched on the same
        // tracker to show that a change of measure recounts in place.
        Summary summary(shift());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(measureName(c.measure)) + " in up to " +
                         std::to_string(limits.threads) + " parts");
            summary.tracker.setMeasure(c.measure);
            EXPECT_EQ(summary.text(), c.expected);
        }
    }
    // Restores the process-wide limits so later tests run under their usual split. The EXPECTs
    // above do not abort, so this line is always reached.
    setParallelLimits(saved);
}

// Under the Void filter, the rate divides by the row's orders in the whole session. Ruby's 2 voids
// over his 4 orders give 50.0, whereas his 2 voided orders alone would give 100.0. The blank name
// gives 1 over 1, which is 100.0, and the total gives 4 over 6, which is 66.7.
TEST(SummaryCounts, theRateCountsTheRowsOrdersInTheWholeSessionWhateverTheFilter) {
    Summary summary(shift());
    summary.tracker.setMeasure(SummaryMeasure::PerHundredOrders);
    // An across column of -1 leaves only the Total column, and it is accepted here even though -2
    // is refused below.
    summary.tracker.setAcrossColumn(-1);
    summary.engine.setFilter({GroupOperator::And, {equal(kButton, text("Void"))}});
    EXPECT_EQ(summary.text(),
              "Employee Name|Total\n"
              "(Blanks)|100.0\n"
              "Ruby|50.0\n"
              "Bo|50.0\n"
              "Total|66.7");
    const SummaryTable& table = summary.tracker.table();
    EXPECT_EQ(summaryCellDescription(table, 1, 0).toStdString(),
              "Ruby: 2 presses, 50.0 per 100 orders");

    // A value without any order has no rate, and says so.
    summary.tracker.setDownColumn(kTransNo);
    // Only the two presses without an order pass: Bo's on transaction 23 and the blank press with
    // no transaction. Neither row has an order, so both rate cells stay empty. The total is still
    // 2 presses over the session's 6 orders, which is 33.3.
    summary.engine.setFilter({GroupOperator::And, {FilterCondition::blank(kOrderNo)}});
    EXPECT_EQ(summary.text(),
              "Trans #|Total\n"
              "(Blanks)|\n"
              "23|\n"
              "Total|33.3");
    EXPECT_EQ(summaryCellDescription(summary.tracker.table(), 1, 0).toStdString(),
              "23: 1 press, no orders");
}

// Every press on button k falls on order k. Ranked by presses, B12 to B3 are named and B1 and B2
// fold into Other. Other then holds 2 orders and 1 + 2 = 3 presses, and 3 over Ann's 12 orders
// gives 25.0.
TEST(SummaryCounts, namesTheTenLargestValuesAcrossAndCountsTheRestAsOther) {
    // Button k is pressed k times, on an order of its own.
    std::vector<Press> presses;
    for (int button = 1; button <= 12; ++button) {
        for (int i = 0; i < button; ++i) {
            presses.push_back(press("Ann", ("B" + std::to_string(button)).c_str(), button, i));
        }
    }
    Summary summary(presses);
    summary.tracker.setMeasure(SummaryMeasure::Orders);
    EXPECT_EQ(summary.text(),
              "Employee Name|B12|B11|B10|B9|B8|B7|B6|B5|B4|B3|Other|Total\n"
              "Ann|1|1|1|1|1|1|1|1|1|1|2|12\n"
              "Total|1|1|1|1|1|1|1|1|1|1|2|12");
    EXPECT_EQ(summaryCellDescription(summary.tracker.table(), 0, 10).toStdString(),
              "Ann, Other: 2 orders, 3 presses, 25.0 per 100 orders");

    // Clicking the Other cell filters to the row's value and to every button not among the ten
    // named ones. That lets exactly the 3 presses on B1 and B2 pass, and the new root is also
    // recorded first among the recent filters.
    summary.tracker.filterCell(0, 10);
    EXPECT_EQ(summary.engine.filterDescription(),
              "(Employee Name = Ann) and (Button Pressed not in (B12, B11, B10, B9, B8, B7, B6, "
              "B5, B4, B3))");
    EXPECT_EQ(summary.engine.passingRecordCount(), 3u);
    EXPECT_EQ(summary.engine.recentFilters().at(0), summary.engine.criteria().root);
}

// Each case starts with an inactive Station = 1 filter. The click ANDs the cell's row and column
// conditions onto it and turns filtering on. A Total row or column adds no condition for that
// side.
TEST(SummaryCounts, aClickFiltersToTheCellsRowAndColumnAsTicksInTheirListsWould) {
    const struct {
        const char* name;
        std::size_t row;
        std::size_t column;
        const char* description;
        std::size_t passing;
    } cases[] = {
        {"cell", 1, 1, "(Station = 1) and (Employee Name = Bo) and (Button Pressed = Void)", 1},
        {"blank row's total", 2, 3, "(Station = 1) and (Employee Name = blank)", 2},
        {"column's total", 3, 0, "(Station = 1) and (Button Pressed = Latte)", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Summary summary(shift());
        summary.engine.setFilter({GroupOperator::And, {equal(kStation, small(1))}});
        summary.engine.setFilterActive(false);
        summary.tracker.filterCell(c.row, c.column);
        EXPECT_EQ(summary.engine.filterDescription().toStdString(), c.description);
        EXPECT_TRUE(summary.engine.criteria().active);
        EXPECT_EQ(summary.engine.passingRecordCount(), c.passing);
        EXPECT_EQ(summary.engine.recentFilters().at(0), summary.engine.criteria().root);
    }
    Summary summary(shift());
    const FilterCriteria before = summary.engine.criteria();
    // Row 3, column 3 is the grand total, which has nothing to filter by, so the criteria stay
    // exactly as they were.
    summary.tracker.filterCell(3, 3);
    EXPECT_EQ(summary.engine.criteria(), before);
    // Row 4 lies past the Total row, the last row.
    EXPECT_THROW(summary.tracker.filterCell(4, 0), std::out_of_range);

    // A number across is named with its column's caption, and filters as the number.
    summary.tracker.setAcrossColumn(kStation);
    ASSERT_EQ(summary.tracker.table().columnText(0), "Station 1");
    summary.tracker.filterCell(summary.tracker.table().totalRow(), 0);
    EXPECT_EQ(summary.engine.filterDescription(), "(Station = 1)");
}

// For each measure, with and without buttons across, every append is checked against a fresh
// Summary built from all the presses so far. The fresh Summary uses the same filter root, so
// incremental counting must equal a full recount. This holds even as Tea overtakes the other
// columns on orders already seen.
TEST(SummaryCounts, appendedPressesAddUpToAFreshCount) {
    const std::vector<Press> appended{
        press("Bo", "Void", 6, 24),
        press("Cy", "Latte", 7, 25),
        press(nullptr, "Void", 7, 25),
        press("Ruby", "Soup", 8, 26),
        press("Bo", "Soup", 8, 27),
        press("Bo", "Soup", 9, 28),
        press("Bo", "Soup", 9, 28),
        press("Bo", "Void", 9, 29, 2),
        // Tea overtakes Void and Latte: the named columns change places, on orders seen before.
        press("Ruby", "Tea", 4, 15),
        press("Bo", "Tea", 6, 22),
        press("Bo", "Tea", 5, 21),
        press("Cy", "Tea", 7, 25),
        press("Ruby", "Tea", 1, 11),
        press("Bo", "Latte", 6, 22),
    };
    for (const SummaryMeasure measure :
         {SummaryMeasure::Presses, SummaryMeasure::Orders, SummaryMeasure::Transactions,
          SummaryMeasure::PerHundredOrders}) {
        for (const int across : {-1, static_cast<int>(kButton)}) {
            SCOPED_TRACE(std::string(measureName(measure)) + " across " + std::to_string(across));
            std::vector<Press> presses = shift();
            Summary summary(presses);
            summary.tracker.setMeasure(measure);
            summary.tracker.setAcrossColumn(across);
            summary.engine.setFilter({GroupOperator::And, {equal(kStation, small(1))}});
            int notices = 0;
            // Counts tableChanged signals. The total must equal the number of appends, so the
            // station-2 press, which the filter excludes, still gives one notice.
            QObject::connect(&summary.tracker, &SummaryTracker::tableChanged, [&] { ++notices; });
            for (const Press& added : appended) {
                append(*summary.table, added);
                presses.push_back(added);
                Summary fresh(presses);
                fresh.tracker.setMeasure(measure);
                fresh.tracker.setAcrossColumn(across);
                fresh.engine.setFilter(summary.engine.criteria().root);
                EXPECT_EQ(summary.text(), fresh.text());
            }
            EXPECT_EQ(notices, static_cast<int>(appended.size()));
        }
    }
}

// A table closed while the tracker is hidden is counted anew on reactivation, leaving only an
// empty Total row of 0. Presses appended while hidden and after reactivation both count, so Zoe
// reaches 2.
TEST(SummaryCounts, aClosedOrRefilledTableIsCountedAnewAlsoWhileHidden) {
    Summary summary(shift());
    summary.tracker.setActive(false);
    summary.table->Close();
    summary.tracker.setActive(true);
    EXPECT_EQ(summary.text(), "Employee Name|Total\nTotal|0");

    summary.tracker.setActive(false);
    summary.table->Open();
    append(*summary.table, press("Zoe", "Tea", 1, 1));
    summary.tracker.setActive(true);
    append(*summary.table, press("Zoe", "Tea", 2, 2));
    EXPECT_EQ(summary.text(), "Employee Name|Tea|Total\nZoe|2|2\nTotal|2|2");
}

// E5's one tea adds a row and a column, which is why the Tea column and E5's total take part. E5
// comes first with 11 presses, and the columns are Void, Latte, Tea.
TEST(SummaryCounts, aCellStandsOutFarAboveItsColumnsMedian) {
    // Voids per employee 1, 1, 2, 1, 0, 9: among those who void, the median is 1 and the
    // deviations' median 0. One tea by E5 alone is no pattern.
    std::vector<Press> presses{press("E5", "Tea", 9, 9)};
    const int voids[] = {1, 1, 2, 1, 0, 9};
    for (int employee = 0; employee < 6; ++employee) {
        const std::string name = "E" + std::to_string(employee);
        presses.push_back(press(name.c_str(), "Latte", employee, employee));
        for (int i = 0; i < voids[employee]; ++i) {
            presses.push_back(press(name.c_str(), "Void", employee, employee));
        }
    }
    Summary summary(presses);
    const SummaryTable& table = summary.tracker.table();
    ASSERT_EQ(table.rowText(0), "E5");
    ASSERT_EQ(table.columnText(0), "Void");
    ASSERT_EQ(table.columnText(2), "Tea");
    // The marks are row-major: the cell at (row, column) sits at row times columnCount plus
    // column.
    const std::vector<bool> marked = standOutCells(table);
    std::vector<std::string> standing;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        for (std::size_t column = 0; column < table.columnCount(); ++column) {
            if (marked[row * table.columnCount() + column]) {
                standing.push_back(table.rowText(row).toStdString() + "/" +
                                   table.columnText(column).toStdString());
            }
        }
    }
    // E5's total, 11, is more than twice the median of 2 and the median plus three deviations.
    EXPECT_EQ(standing, (std::vector<std::string>{"E5/Void", "E5/Total"}));

    // Four rows are too few to judge.
    summary.engine.setFilter(
        {GroupOperator::And,
         {FilterCondition::in(kEmpName, {text("E0"), text("E1"), text("E3"), text("E5")}, false)}});
    const std::vector<bool> none = standOutCells(summary.tracker.table());
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

// -1 and 11 are refused as down columns, and -2 as across, where -1 means none. measureOfName
// returns nullopt for a name it does not know.
TEST(SummaryCounts, refusesAColumnThatIsNone) {
    Summary summary(shift());
    EXPECT_THROW(summary.tracker.setDownColumn(-1), std::invalid_argument);
    EXPECT_THROW(summary.tracker.setDownColumn(11), std::invalid_argument);
    EXPECT_THROW(summary.tracker.setAcrossColumn(-2), std::invalid_argument);
    EXPECT_EQ(measureOfName("per-100-orders"), SummaryMeasure::PerHundredOrders);
    EXPECT_EQ(measureOfName("voids"), std::nullopt);
}

}  // namespace
}  // namespace clavix::testing
