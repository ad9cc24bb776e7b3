// Scans split over threads give what one thread gives: the filter, incremental search and
// the clipboard's text, over a session whose sizes do not divide evenly into the parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineFixture.h"
#include "LogGridEngine.h"
#include "ParallelParts.h"

namespace clavix::testing {
namespace {

using Op = FilterOperator;

// Builds 3001 records in the constructor, each column cycling with a different modulus. Every 17th
// record has a blank date and button, and every 13th has the fractional bill number 12.5.
class ParallelScanTest : public ::testing::Test {
protected:
    ParallelScanTest() {
        const char* const buttons[] = {"Cash", "VOID", "cashback", "Card", "Beer & Crisps"};
        const char* const modes[] = {"Tabs", "Tables", "Bar"};
        for (int i = 0; i < kRows; ++i) {
            const bool blank = i % 17 == 0;
            append(*table, {.date = blank ? Value() : day(2026, 12, 1 + i % 11),
                            .time = text(i % 2 == 0 ? "09:15:02" : "17:40:00"),
                            .stn = small(1 + i % 7),
                            .billNo = i % 13 == 0 ? number(12.5) : number(100 + i % 300),
                            .tranId = number(i + 1),
                            .name = blank ? Value() : text(buttons[i % 5]),
                            .transType = text(modes[i % 3])});
        }
    }
    // Restores the limits read into saved_ when the fixture was built, so a test leaves them as it
    // found them.
    ~ParallelScanTest() override { setParallelLimits(saved_); }

    // Runs make under one thread, then under split limits, and expects the same each time.
    template <typename Make>
    void expectSameOnEveryLimit(Make make) {
        // The single-thread run is the baseline. Each split setting must then give an identical
        // result.
        setParallelLimits({1, 1});
        const auto single = make();
        for (const ParallelLimits limits : {ParallelLimits{2, 64}, ParallelLimits{3, 1}}) {
            SCOPED_TRACE(std::to_string(limits.threads) + " threads");
            setParallelLimits(limits);
            EXPECT_EQ(make(), single);
        }
    }

    // Group rows are recorded as kRows + row. They cannot collide with record numbers 0 to 3000,
    // and their positions are compared too.
    std::vector<std::size_t> visibleRecords() const {
        std::vector<std::size_t> records;
        for (int row = 0; row < engine.visibleRowCount(); ++row) {
            records.push_back(engine.isDataRow(row) ? engine.recordAt(row)
                                                    : static_cast<std::size_t>(kRows + row));
        }
        return records;
    }

    static constexpr int kRows = 3001;
    // Declared before table and engine, so the limits are read before anything is built.
    ParallelLimits saved_ = parallelLimits();
    std::unique_ptr<WorkingTable> table = makeSessionTable();
    // Declared after table, so the table exists when the engine binds to it.
    LogGridEngine engine{*table};
};

TEST_F(ParallelScanTest, filtersPassTheSameRecords) {
    const auto cond = [](int column, Op op, Value value) {
        return FilterNode(FilterCondition::compare(column, op, std::move(value)));
    };
    // Covers LIKE with % and _ (for example "1_.5" against the 12.5 bill numbers), NOT LIKE, a
    // comparison, between, in, not blank, and a NotOr group of three conditions.
    const std::vector<FilterNode> filters{
        cond(kTransNo, Op::Like, text("%77%")),
        cond(kOrderNo, Op::Like, text("1_.5")),
        cond(kDate, Op::Like, text("12/1%")),
        cond(kButton, Op::NotLike, text("%ash%")),
        cond(kOrderNo, Op::GreaterOrEqual, number(250)),
        FilterNode(FilterCondition::between(kStation, small(2), small(4))),
        FilterNode(FilterCondition::in(kPosMode, {text("Tabs"), text("Bar")})),
        FilterNode(FilterCondition::notBlank(kButton)),
        FilterNode(
            FilterGroup{GroupOperator::NotOr,
                        {cond(kStation, Op::Equal, small(3)), cond(kStation, Op::Equal, small(5)),
                         cond(kTransNo, Op::Less, number(40))}}),
    };
    for (std::size_t i = 0; i < filters.size(); ++i) {
        SCOPED_TRACE(i);
        const FilterNode& filter = filters[i];
        expectSameOnEveryLimit([&] {
            // Each filter runs alone under And, so a mismatch points at one operator.
            engine.setFilter({GroupOperator::And, {filter}});
            return visibleRecords();
        });
    }
}

TEST_F(ParallelScanTest, searchesLandOnTheSameRows) {
    // Grouped by mode with every group open, so data rows sit between group rows.
    engine.setGrouping({kPosMode});
    engine.setAllExpanded(true);
    const int last = engine.visibleRowCount() - 1;
    struct Step {
        const char* typed;
        int column;
        int focusedRow;
    };
    // Near the end, so that a search wraps round; the other steps from the top or the middle.
    for (const Step step : {Step{"2", kTransNo, last - 3}, Step{"c", kButton, 1500},
                            Step{"1", kOrderNo, 0}, Step{"12/0", kDate, last}}) {
        SCOPED_TRACE(step.typed);
        expectSameOnEveryLimit([&] {
            // Ending the search first makes every run start with empty text, whatever the previous
            // limit left behind.
            engine.endSearch();
            // Collects the typed result, one step each way from the focused row, and one step back
            // from the last row, so wrapping and both directions are compared.
            std::vector<std::optional<int>> found{
                engine.searchType(QString::fromLatin1(step.typed), step.focusedRow, step.column)};
            found.push_back(engine.searchNext(step.focusedRow));
            found.push_back(engine.searchPrevious(step.focusedRow));
            found.push_back(engine.searchPrevious(last));
            return found;
        });
    }
}

TEST_F(ParallelScanTest, clipboardTextIsTheSameWholeAndInSlices) {
    // Station grouping with only the first and last groups opened mixes closed group rows, open
    // group rows and data rows in one selection.
    engine.setGrouping({kStation});
    engine.setExpanded(0, true);
    engine.setExpanded(engine.visibleRowCount() - 1, true);
    const std::vector<int> header{kButton, kDate, kOrderNo, kTransNo};
    const std::vector<RowRange> selection{{engine.visibleRowCount() - 1, 2}, {0, 1}};
    setParallelLimits({1, 1});
    const QString whole = engine.clipboardText(header, selection);
    // Each visible row is expected to add exactly one CRLF to the copied text.
    ASSERT_EQ(whole.count(QLatin1String("\r\n")), engine.visibleRowCount());

    const BoundColumns columns(*table);
    for (const ParallelLimits limits : {ParallelLimits{1, 1}, ParallelLimits{3, 1}}) {
        setParallelLimits(limits);
        // Group rows fall in every part.
        const CopiedRows rows = engine.copiedRows(header, selection);
        // Slices of 1 and 7 lines and the whole line count. Each slice appends the lines from
        // first up to min(lineCount, first + slice), and the joined text must equal the whole
        // copy.
        for (const std::size_t slice : {std::size_t{1}, std::size_t{7}, rows.lineCount()}) {
            SCOPED_TRACE(slice);
            QString sliced = clipboardCaptionLine(header);
            for (std::size_t first = 0; first < rows.lineCount(); first += slice) {
                appendClipboardLines(sliced, columns, rows, first,
                                     std::min(rows.lineCount(), first + slice));
            }
            EXPECT_EQ(sliced, whole);
        }
    }
}

}  // namespace
}  // namespace clavix::testing
