// The log grid's engine over a loaded session: filter changes, grouping, a column's filter
// list, an incremental search step, copying rows and painting a screen of cells, at 100 k, 1 M
// and 10 M presses.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include "AllocatedBytes.h"
#include "BenchData.h"
#include "BoundColumns.h"
#include "GridColumns.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "SearchTextDelegate.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::FilterOperator;
using clavix::GroupOperator;
using clavix::LogGridEngine;
using clavix::Value;
using enum clavix::GridColumnIndex;

// A session in which every record has a Trans # of its own, as a busy store's log can: a
// million one-record groups when grouped by it. Made once per size.
clavix::WorkingTable& distinctTransNoSession(std::size_t rows) {
    // Cached per row count for the process; the new table copies the loaded session's field
    // definitions but none of its values.
    static std::map<std::size_t, std::unique_ptr<clavix::WorkingTable>> sessions;
    auto& table = sessions[rows];
    if (!table) {
        const clavix::WorkingTable& loaded = clavix::bench::loadedSession(rows).vtblBTN;
        std::vector<clavix::FieldDef> fields;
        for (int field = 0; field < loaded.fieldCount(); ++field) {
            fields.push_back(loaded.column(field).def());
        }
        table = std::make_unique<clavix::WorkingTable>("vtblBTN", std::move(fields));
        table->Open();
        // Only BTN_TRANID is set, to row+1, so Trans # runs from 1 to rows with no repeats; every
        // other field keeps its default-constructed Value in every record.
        const auto tranId = static_cast<std::size_t>(table->fieldIndex("BTN_TRANID"));
        std::vector<Value> values(static_cast<std::size_t>(table->fieldCount()));
        for (std::size_t row = 0; row < rows; ++row) {
            values[tranId] = Value::number(static_cast<double>(row + 1));
            table->AppendRecord(values);
        }
    }
    return *table;
}

// The cached session as a head office's set would hold it: LOCATION and SESSION_NO join its
// fields, the rows in runs of 50 locations of 30 sessions each. Made once per size.
clavix::WorkingTable& setSession(std::size_t rows) {
    // Cached per row count; each record of the loaded session is copied with two fields added.
    static std::map<std::size_t, std::unique_ptr<clavix::WorkingTable>> sets;
    auto& table = sets[rows];
    if (!table) {
        const clavix::WorkingTable& loaded = clavix::bench::loadedSession(rows).vtblBTN;
        std::vector<clavix::FieldDef> fields;
        for (int field = 0; field < loaded.fieldCount(); ++field) {
            fields.push_back(loaded.column(field).def());
        }
        // Appended after the session's fields, so below LOCATION sits at values.size()-2 and
        // SESSION_NO is last.
        fields.push_back({"LOCATION", clavix::FieldKind::String, 40});
        fields.push_back({"SESSION_NO", clavix::FieldKind::Float, 0});
        table = std::make_unique<clavix::WorkingTable>("vtblBTN", std::move(fields));
        table->Open();
        std::vector<Value> values(static_cast<std::size_t>(table->fieldCount()));
        // For 1,000,000 rows each location runs 20,000 records and each session number 666; both
        // stay at least 1 for tiny sizes.
        const std::size_t perLocation = std::max<std::size_t>(rows / 50, 1);
        const std::size_t perSession = std::max<std::size_t>(perLocation / 30, 1);
        for (std::size_t row = 0; row < rows; ++row) {
            for (int field = 0; field < loaded.fieldCount(); ++field) {
                values[static_cast<std::size_t>(field)] = loaded.column(field).value(row);
            }
            // Row 45,000 gives Store 3 (45,000 / 20,000 = 2, plus 1); at 1,000,000 rows the names
            // run from Store 1 to Store 50.
            values[values.size() - 2] =
                Value::text("Store " + std::to_string(1 + row / perLocation));
            // Session numbers cycle 300 to 329: row 45,000 is in run 67 of 666 rows, and 67 mod 30
            // = 7 gives 307.
            values.back() = Value::number(static_cast<double>(300 + (row / perSession) % 30));
            table->AppendRecord(values);
        }
    }
    return *table;
}

// An engine over the cached session (or the one of distinct Trans #), its clock fixed to the
// generated trading day.
class Engine {
public:
    // range(0) is the session size; both tables are built once per size and shared by every
    // engine.
    explicit Engine(const benchmark::State& state, bool distinctTransNo = false)
        : engine_(distinctTransNo
                      ? distinctTransNoSession(static_cast<std::size_t>(state.range(0)))
                      : clavix::bench::loadedSession(static_cast<std::size_t>(state.range(0)))
                            .vtblBTN) {
        // A fixed day keeps date conditions such as ThisYear passing the same records on every
        // run.
        engine_.setClock([] { return clavix::Date::fromYmd(2026, 12, 11); }, 1);
    }
    // Lets a benchmark call the engine as through a pointer, engine->setFilter(...).
    LogGridEngine* operator->() { return &engine_; }
    LogGridEngine& operator*() { return engine_; }

private:
    LogGridEngine engine_;
};

// Wraps n as a SmallInt Value, narrowing it to int16.
Value small(int n) {
    return Value::smallInt(static_cast<std::int16_t>(n));
}

// Ten conditions in all: eight direct children and an Or group of two, spanning In, Between,
// comparisons, NotBlank, NotLike and a date period. BM_SetFilterTenConditions relies on the Or
// group being last.
FilterGroup tenConditions() {
    const auto compare = [](int column, FilterOperator op, Value value) {
        return FilterCondition::compare(column, op, std::move(value));
    };
    return {GroupOperator::And,
            {FilterCondition::in(kPosMode, {Value::text("Tables"), Value::text("Tabs"),
                                            Value::text("Fast Transaction")}),
             FilterCondition::between(kStation, small(1), small(6)),
             compare(kOrderNo, FilterOperator::Greater, Value::number(10)),
             FilterCondition::notBlank(kEmpName),
             compare(kPrompt, FilterOperator::NotLike, Value::text("%VOID%")),
             compare(kButton, FilterOperator::NotEqual, Value::text("CASH")),
             FilterCondition::inPeriod(kDate, clavix::DatePeriod::ThisYear),
             FilterCondition::in(kArea, {small(1), small(2), small(3)}),
             FilterGroup{GroupOperator::Or,
                         {compare(kEmpNo, FilterOperator::Less, small(30)),
                          compare(kTransNo, FilterOperator::GreaterOrEqual, Value::number(5))}}}};
}

// Bytes the heap holds in use now.
double heapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// Reports the engine's state after the final iteration.
void setCounters(benchmark::State& state, LogGridEngine& engine) {
    state.counters["visible_rows"] = engine.visibleRowCount();
    state.counters["passing"] = static_cast<double>(engine.passingRecordCount());
}

void BM_FilterOneCondition(benchmark::State& state) {
    Engine engine(state);
    // Station cycles 1 to 8 (1 + 0 % 8 = 1, and 1 + 8 % 8 = 1 again), so consecutive iterations
    // never set the same filter.
    int station = 0;
    for (auto _ : state) {
        engine->setFilter({GroupOperator::And,
                           {FilterCondition::compare(kStation, FilterOperator::Equal,
                                                     small(1 + station++ % 8))}});
    }
    setCounters(state, *engine);
}

void BM_FilterTenConditions(benchmark::State& state) {
    Engine engine(state);
    // Built once outside the loop, so only setFilter is timed, with the same tree each round.
    const FilterGroup tree = tenConditions();
    for (auto _ : state) {
        engine->setFilter(tree);
    }
    setCounters(state, *engine);
}

// Up to a hundred values ticked in the filter lists of Order No. and Button Pressed each.
void BM_FilterManyCheckedValues(benchmark::State& state) {
    Engine engine(state);
    // Reads the column's filter list once, before timing, and keeps at most its first 100 Value
    // entries, skipping other kinds, as Equal conditions ORed together.
    const auto checked = [&engine](int column) {
        FilterGroup group{GroupOperator::Or, {}};
        for (const auto& entry : engine->columnFilterList(column)) {
            if (entry.kind == clavix::FilterListEntry::Kind::Value && group.children.size() < 100) {
                group.children.emplace_back(
                    FilterCondition::compare(column, FilterOperator::Equal, entry.value));
            }
        }
        return group;
    };
    // A record passes only if it matches a ticked value in both columns: the two Or groups are
    // ANDed.
    const FilterGroup tree{GroupOperator::And, {checked(kOrderNo), checked(kButton)}};
    for (auto _ : state) {
        engine->setFilter(tree);
    }
    setCounters(state, *engine);
}

// Ungrouping between rounds drops the column's ranks, so each round ranks it afresh.
void groupBench(benchmark::State& state, const std::vector<int>& columns, bool expanded) {
    Engine engine(state);
    for (auto _ : state) {
        // Ungrouping is left out of the timing, so only setGrouping(columns) and the optional
        // expand are measured.
        state.PauseTiming();
        engine->setGrouping({});
        state.ResumeTiming();
        engine->setGrouping(columns);
        if (expanded) {
            engine->setAllExpanded(true);
        }
    }
    setCounters(state, *engine);
}

void BM_GroupOneTextColumnCollapsed(benchmark::State& state) {
    groupBench(state, {kButton}, false);
}

void BM_GroupOneTextColumnExpanded(benchmark::State& state) {
    groupBench(state, {kButton}, true);
}

void BM_GroupTwoColumnsCollapsed(benchmark::State& state) {
    groupBench(state, {kPosMode, kEmpName}, false);
}

void BM_GroupTwoColumnsExpanded(benchmark::State& state) {
    groupBench(state, {kPosMode, kEmpName}, true);
}

void BM_GroupOrderNoCollapsed(benchmark::State& state) {
    groupBench(state, {kOrderNo}, false);
}

// Expanding every group over Trans #: some ten records a transaction, or (Distinct) one.
void expandAllBench(benchmark::State& state, bool distinct) {
    Engine engine(state, distinct);
    // Grouped once before the loop; each round collapses every group untimed, then times expanding
    // all of them.
    engine->setGrouping({kTransNo});
    double heapGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine->setAllExpanded(false);
        const double before = heapInUse();
        state.ResumeTiming();
        engine->setAllExpanded(true);
        state.PauseTiming();
        // Measured with timing paused; the counter keeps only the last round's growth.
        heapGrowth = heapInUse() - before;
        state.ResumeTiming();
    }
    state.counters["heap_growth_mb"] = heapGrowth / 1e6;
    setCounters(state, *engine);
}

void BM_ExpandAllTransNo(benchmark::State& state) {
    expandAllBench(state, false);
}

void BM_ExpandAllDistinctTransNo(benchmark::State& state) {
    expandAllBench(state, true);
}

void filterAfterExpandAllBench(benchmark::State& state, bool distinct) {
    Engine engine(state, distinct);
    engine->setGrouping({kTransNo});
    engine->setAllExpanded(true);
    int step = 0;
    for (auto _ : state) {
        // Thresholds cycle 1000 to 8000, so each round filters differently on a grouping expanded
        // once before the loop.
        engine->setFilter({GroupOperator::And,
                           {FilterCondition::compare(kTransNo, FilterOperator::Greater,
                                                     Value::number(1000 * (1 + step++ % 8)))}});
    }
    setCounters(state, *engine);
}

void BM_FilterAfterExpandAllTransNo(benchmark::State& state) {
    filterAfterExpandAllBench(state, false);
}

void BM_FilterAfterExpandAllDistinctTransNo(benchmark::State& state) {
    filterAfterExpandAllBench(state, true);
}

// A rebuild of the rows (a new clock rebuilds them with the same filter) while grouped by
// Order No. and Time, with some groups expanded.
enum class Expanded { None, One, All };

void rebuildGroupedBench(benchmark::State& state, Expanded expanded) {
    Engine engine(state);
    // Two grouping levels; One expands only the group at 0 and All every group, before any rebuild
    // is timed.
    engine->setGrouping({kOrderNo, kTime});
    if (expanded == Expanded::One) {
        engine->setExpanded(0, true);
    } else if (expanded == Expanded::All) {
        engine->setAllExpanded(true);
    }
    for (auto _ : state) {
        // The same fixed day each time; setting the clock is the rebuild being timed.
        engine->setClock([] { return clavix::Date::fromYmd(2026, 12, 11); }, 1);
    }
    setCounters(state, *engine);
}

void BM_RebuildGroupedNoneExpanded(benchmark::State& state) {
    rebuildGroupedBench(state, Expanded::None);
}

void BM_RebuildGroupedOneExpanded(benchmark::State& state) {
    rebuildGroupedBench(state, Expanded::One);
}

void BM_RebuildGroupedAllExpanded(benchmark::State& state) {
    rebuildGroupedBench(state, Expanded::All);
}

// A set's two columns on the set session: grouping, filter list, search step and a filter
// change of ten conditions with one on the session number.
class SetEngine {
public:
    explicit SetEngine(const benchmark::State& state)
        : engine_(setSession(static_cast<std::size_t>(state.range(0)))) {
        engine_.setClock([] { return clavix::Date::fromYmd(2026, 12, 11); }, 1);
    }
    LogGridEngine* operator->() { return &engine_; }

private:
    LogGridEngine engine_;
};

void setGroupBench(benchmark::State& state, int column) {
    SetEngine engine(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Ungrouped untimed, so each round groups the column from scratch.
        engine->setGrouping({});
        state.ResumeTiming();
        engine->setGrouping({column});
    }
    state.counters["visible_rows"] = engine->visibleRowCount();
}

void BM_SetGroupLocationCollapsed(benchmark::State& state) {
    setGroupBench(state, kLocation);
}

void BM_SetGroupSessionNoCollapsed(benchmark::State& state) {
    setGroupBench(state, kSessionNo);
}

void setListBench(benchmark::State& state, int column) {
    SetEngine engine(state);
    std::size_t entries = 0;
    for (auto _ : state) {
        // Only the entry count is kept, and the last round's count is reported.
        entries = engine->columnFilterList(column).size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_SetDistinctLocation(benchmark::State& state) {
    setListBench(state, kLocation);
}

void BM_SetDistinctSessionNo(benchmark::State& state) {
    setListBench(state, kSessionNo);
}

void setSearchBench(benchmark::State& state, int column) {
    SetEngine engine(state);
    for (auto _ : state) {
        // Types "#" from row 0 in the given column; the result is kept alive only so the call is
        // not optimised away.
        const auto found = engine->searchType(QStringLiteral("#"), 0, column);
        benchmark::DoNotOptimize(found);
    }
}

void BM_SetSearchStepLocation(benchmark::State& state) {
    setSearchBench(state, kLocation);
}

void BM_SetSearchStepSessionNo(benchmark::State& state) {
    setSearchBench(state, kSessionNo);
}

void BM_SetFilterTenConditions(benchmark::State& state) {
    SetEngine engine(state);
    FilterGroup tree = tenConditions();
    // Drops the Or group on Emp No and Trans # (two conditions) and adds two on the set's columns,
    // keeping ten in all: the eight shared plus LOCATION In and SESSION_NO Between.
    tree.children.pop_back();
    tree.children.emplace_back(FilterCondition::in(
        kLocation, {Value::text("Store 3"), Value::text("Store 7"), Value::text("Store 40")}));
    tree.children.emplace_back(
        FilterCondition::between(kSessionNo, Value::number(305), Value::number(320)));
    for (auto _ : state) {
        engine->setFilter(tree);
    }
    state.counters["passing"] = static_cast<double>(engine->passingRecordCount());
}

void distinctBench(benchmark::State& state, int column) {
    Engine engine(state);
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = engine->columnFilterList(column).size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}

void likeBench(benchmark::State& state, int column, const char* pattern, bool distinct = false) {
    Engine engine(state, distinct);
    // A single Like condition on the column; distinct picks the table where every Trans # differs.
    const FilterGroup tree{
        GroupOperator::And,
        {FilterCondition::compare(column, FilterOperator::Like, Value::text(pattern))}};
    std::size_t allocated = 0;
    for (auto _ : state) {
        // Gross bytes asked of malloc during one setFilter, with frees not subtracted; the counter
        // reports the last round in kilobytes.
        const std::size_t before = clavix::bench::allocatedBytes();
        engine->setFilter(tree);
        allocated = clavix::bench::allocatedBytes() - before;
    }
    state.counters["allocated_kb"] = static_cast<double>(allocated) / 1e3;
    setCounters(state, *engine);
}

void BM_FilterLikeTransNo(benchmark::State& state) {
    likeBench(state, kTransNo, "%77%");
}

void BM_FilterLikeDistinctTransNo(benchmark::State& state) {
    likeBench(state, kTransNo, "%77%", true);
}

void BM_FilterLikeDate(benchmark::State& state) {
    likeBench(state, kDate, "12/%");
}

void BM_DistinctButtonPressed(benchmark::State& state) {
    distinctBench(state, kButton);
}

void BM_DistinctOrderNo(benchmark::State& state) {
    distinctBench(state, kOrderNo);
}

// The dearest step: a character that matches no record, so the whole order is scanned.
void searchBench(benchmark::State& state, int column, const char* typed, bool distinct = false) {
    Engine engine(state, distinct);
    std::size_t allocated = 0;
    for (auto _ : state) {
        // The same gross allocation count as likeBench, taken around one search step.
        const std::size_t before = clavix::bench::allocatedBytes();
        const auto found = engine->searchType(QString::fromLatin1(typed), 0, column);
        benchmark::DoNotOptimize(found);
        allocated = clavix::bench::allocatedBytes() - before;
    }
    state.counters["allocated_kb"] = static_cast<double>(allocated) / 1e3;
}

void BM_SearchStepButtonPressed(benchmark::State& state) {
    searchBench(state, kButton, "#");
}

void BM_SearchStepOrderNo(benchmark::State& state) {
    searchBench(state, kOrderNo, "x");
}

void BM_SearchStepTransNo(benchmark::State& state) {
    searchBench(state, kTransNo, "x");
}

void BM_SearchStepDistinctTransNo(benchmark::State& state) {
    searchBench(state, kTransNo, "x", true);
}

// Digits that begin no Trans #: every number is tested.
void BM_SearchStepDistinctTransNoDigits(benchmark::State& state) {
    searchBench(state, kTransNo, "0", true);
}

void BM_SearchStepDate(benchmark::State& state) {
    searchBench(state, kDate, "x");
}

void BM_SearchStepGroupedLanding(benchmark::State& state) {
    Engine engine(state);
    engine->setGrouping({kButton});
    for (auto _ : state) {
        state.PauseTiming();
        // Ends the previous search and collapses every group untimed, so each timed step starts
        // from the same state.
        engine->endSearch();
        engine->setAllExpanded(false);
        state.ResumeTiming();
        // Grouped by Button Pressed, "v" is typed in that column from row 0, with the groups
        // collapsed.
        const auto found = engine->searchType(QStringLiteral("v"), 0, kButton);
        benchmark::DoNotOptimize(found);
    }
}

void BM_ClipboardText100k(benchmark::State& state) {
    Engine engine(state);
    // Every grid column in order: iota fills 0, 1, 2 and so on.
    std::vector<int> header(clavix::gridColumns.size());
    std::iota(header.begin(), header.end(), 0);
    // At most 100,000 rows: with 10,000,000 visible rows last is 99,999; with fewer, it is the
    // last visible row.
    const int last = std::min(engine->visibleRowCount(), 100'000) - 1;
    qsizetype length = 0;
    for (auto _ : state) {
        // One range from row 0 to last; the counter keeps the text's length in characters.
        length = engine->clipboardText(header, std::vector<clavix::RowRange>{{0, last}}).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = static_cast<double>(length);
}

// The null records of every grid column, as a new session needs them.
void BM_NullMasks(benchmark::State& state) {
    const auto& table =
        clavix::bench::loadedSession(static_cast<std::size_t>(state.range(0))).vtblBTN;
    for (auto _ : state) {
        // A new BoundColumns each round, so nothing built for an earlier round is reused.
        const clavix::BoundColumns columns(table);
        for (int column = 0; column < static_cast<int>(clavix::gridColumns.size()); ++column) {
            // Grid columns for which column() gives null are skipped.
            if (columns.column(column) != nullptr) {
                benchmark::DoNotOptimize(columns.nulls(column).words().data());
            }
        }
    }
}

// One screen of the grid's cells (40 rows) painted by its delegate, no search going on.
void BM_PaintScreenOfCells(benchmark::State& state) {
    Engine engine(state);
    clavix::LogGridModel model(*engine);
    // Both callbacks give the same result for every index: an empty QString and 0.
    const clavix::SearchTextDelegate delegate([](const QModelIndex&) { return QString(); },
                                              [](const QModelIndex&) { return 0; });
    constexpr int kRows = 40;
    constexpr int kWidth = 90;
    constexpr int kHeight = 20;
    const int columns = model.columnCount();
    // A canvas of one 90 by 20 cell per column and row: 40 rows make it 800 pixels high.
    QImage screen(columns * kWidth, kRows * kHeight, QImage::Format_ARGB32_Premultiplied);
    // The option's font, palette and state are set once; only its rect moves cell by cell in the
    // loop.
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    option.fontMetrics = QFontMetrics(option.font);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    QPainter painter(&screen);
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                option.rect = QRect(column * kWidth, row * kHeight, kWidth, kHeight);
                delegate.paint(&painter, option, model.index(row, column));
            }
        }
    }
}

// Each size loads its session once through loadedSession and keeps it for the process, so later
// benchmarks of that size skip the load.
void sessionSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FilterOneCondition)->Apply(sessionSizes);
BENCHMARK(BM_FilterTenConditions)->Apply(sessionSizes);
BENCHMARK(BM_FilterManyCheckedValues)->Apply(sessionSizes);
BENCHMARK(BM_GroupOneTextColumnCollapsed)->Apply(sessionSizes);
BENCHMARK(BM_GroupOneTextColumnExpanded)->Apply(sessionSizes);
BENCHMARK(BM_GroupTwoColumnsCollapsed)->Apply(sessionSizes);
BENCHMARK(BM_GroupTwoColumnsExpanded)->Apply(sessionSizes);
BENCHMARK(BM_GroupOrderNoCollapsed)->Apply(sessionSizes);
BENCHMARK(BM_ExpandAllTransNo)->Apply(sessionSizes);
BENCHMARK(BM_FilterAfterExpandAllTransNo)->Apply(sessionSizes);
BENCHMARK(BM_ExpandAllDistinctTransNo)->Apply(sessionSizes);
BENCHMARK(BM_FilterAfterExpandAllDistinctTransNo)->Apply(sessionSizes);
BENCHMARK(BM_FilterLikeTransNo)->Apply(sessionSizes);
BENCHMARK(BM_FilterLikeDistinctTransNo)->Apply(sessionSizes);
BENCHMARK(BM_FilterLikeDate)->Apply(sessionSizes);
BENCHMARK(BM_RebuildGroupedNoneExpanded)->Apply(sessionSizes);
BENCHMARK(BM_RebuildGroupedOneExpanded)->Apply(sessionSizes);
BENCHMARK(BM_RebuildGroupedAllExpanded)->Apply(sessionSizes);
BENCHMARK(BM_DistinctButtonPressed)->Apply(sessionSizes);
BENCHMARK(BM_DistinctOrderNo)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepButtonPressed)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepOrderNo)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepTransNo)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepDistinctTransNo)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepDistinctTransNoDigits)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepDate)->Apply(sessionSizes);
BENCHMARK(BM_SearchStepGroupedLanding)->Apply(sessionSizes);
BENCHMARK(BM_ClipboardText100k)->Apply(sessionSizes);
BENCHMARK(BM_NullMasks)->Apply(sessionSizes);
// The set benchmarks run at 1,000,000 rows only, each of which setSession copies record by record.
BENCHMARK(BM_SetGroupLocationCollapsed)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetGroupSessionNoCollapsed)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetDistinctLocation)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetDistinctSessionNo)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetSearchStepLocation)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetSearchStepSessionNo)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFilterTenConditions)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
// Painting is timed in microseconds, at one session size.
BENCHMARK(BM_PaintScreenOfCells)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
