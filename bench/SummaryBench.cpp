// The summary's counts over the records that pass the filter, on a million presses, for a few
// filters, column pairs and measures; and what following 1,000 appended presses adds to a
// follow round when the pane is shown.
#include <benchmark/benchmark.h>

#include <time.h>
#include <QElapsedTimer>
#include <algorithm>
#include <string>

#include "BenchData.h"
#include "GridColumns.h"
#include "GrowingSession.h"
#include "LogGridEngine.h"
#include "LogTables.h"
#include "SummaryTracker.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::FilterOperator;
using clavix::GroupOperator;
using clavix::SummaryMeasure;
using clavix::Value;

// range(0): the filter (0 none, 1 one station left out, 2 a LIKE on the prompt keeping few).
FilterGroup benchFilter(std::int64_t kind) {
    switch (kind) {
        case 1:
            return {GroupOperator::And,
                    {FilterCondition::compare(clavix::kStation, FilterOperator::NotEqual,
                                              Value::smallInt(3))}};
        case 2:
            return {GroupOperator::And,
                    {FilterCondition::compare(clavix::kPrompt, FilterOperator::Like,
                                              Value::text("%Void%"))}};
        default:
            return {};
    }
}

const char* filterName(std::int64_t kind) {
    return kind == 1 ? "station <> 3" : kind == 2 ? "prompt LIKE %Void%" : "no filter";
}

std::string captionOf(std::int64_t column) {
    return column < 0 ? std::string("None")
                      : std::string(clavix::gridColumns[static_cast<std::size_t>(column)].caption);
}

// range(0): the filter; range(1) down, range(2) across (-1 none); range(3) the measure. Each
// iteration counts again with the same settings, as a filter change does; the columns' record
// keys are made before, once per load and column (BM_SummaryFirstCount shows that cost).
void BM_SummaryCount(benchmark::State& state) {
    clavix::LogTables& tables = clavix::bench::loadedSession(1'000'000);
    clavix::LogGridEngine engine(tables.vtblBTN);
    const FilterGroup filter = benchFilter(state.range(0));
    if (!filter.children.empty()) {
        engine.setFilter(filter);
    }
    clavix::SummaryTracker tracker(engine, tables.vtblBTN);
    tracker.setDownColumn(static_cast<int>(state.range(1)));
    tracker.setAcrossColumn(static_cast<int>(state.range(2)));
    const auto measure = static_cast<SummaryMeasure>(state.range(3));
    tracker.setMeasure(measure);
    tracker.setActive(true);
    for (auto _ : state) {
        tracker.setMeasure(measure);
        benchmark::DoNotOptimize(tracker.table().cells.data());
    }
    state.counters["passing"] = static_cast<double>(engine.passingRecordCount());
    state.counters["rows"] = static_cast<double>(tracker.table().rows.size());
    state.SetLabel(std::string(filterName(state.range(0))) + ", " + captionOf(state.range(1)) +
                   " x " + captionOf(state.range(2)) + ", " + clavix::measureName(measure));
}

void countVariants(benchmark::internal::Benchmark* bench) {
    using clavix::kButton;
    using clavix::kEmpName;
    using clavix::kOrderNo;
    using clavix::kPosMode;
    using clavix::kStation;
    using clavix::kTime;
    using clavix::kTransNo;
    const auto measure = [](SummaryMeasure m) { return static_cast<std::int64_t>(m); };
    for (const int filter : {0, 1, 2}) {
        for (const auto& [down, across] :
             {std::pair{kEmpName, kButton}, std::pair{kStation, kPosMode},
              std::pair{kTime, kEmpName}, std::pair{kOrderNo, kButton},
              std::pair{kTransNo, kStation}}) {
            bench->Args({filter, down, across, measure(SummaryMeasure::Presses)});
        }
        bench->Args({filter, kEmpName, kButton, measure(SummaryMeasure::Orders)});
        bench->Args({filter, kEmpName, kButton, measure(SummaryMeasure::Transactions)});
        bench->Args({filter, kEmpName, kButton, measure(SummaryMeasure::PerHundredOrders)});
        bench->Args({filter, kStation, -1, measure(SummaryMeasure::Orders)});
    }
    bench->Unit(benchmark::kMillisecond);
}

// The first count after a load for a pair of columns: each column's record keys are made, and
// the rate's orders per down value over the whole session.
void BM_SummaryFirstCount(benchmark::State& state) {
    clavix::LogTables& tables = clavix::bench::loadedSession(1'000'000);
    clavix::LogGridEngine engine(tables.vtblBTN);
    clavix::SummaryTracker tracker(engine, tables.vtblBTN);
    tracker.setDownColumn(static_cast<int>(state.range(0)));
    tracker.setAcrossColumn(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        tracker.setActive(true);
        benchmark::DoNotOptimize(tracker.table().cells.data());
        state.PauseTiming();
        tracker.setActive(false);
        state.ResumeTiming();
    }
    state.SetLabel(captionOf(state.range(0)) + " x " + captionOf(state.range(1)));
}

// A follow round of 1,000 presses with the grid's engine filtered; range(0) 1 with the pane
// shown (Employee Name by Button Pressed), 0 without: the difference is what the pane adds.
// range(1): the measure.
void BM_SummaryFollow1000(benchmark::State& state) {
    clavix::bench::GrowingSession session(1'000'000);
    clavix::LogGridEngine engine(session.tables().vtblBTN);
    engine.setFilter(benchFilter(1));
    clavix::SummaryTracker tracker(engine, session.tables().vtblBTN);
    const auto measure = static_cast<SummaryMeasure>(state.range(1));
    tracker.setMeasure(measure);
    tracker.setActive(state.range(0) == 1);
    std::uint64_t seed = 2;
    for (auto _ : state) {
        state.PauseTiming();
        session.append(seed++, 1000);
        state.ResumeTiming();
        const auto outcome = session.tables().appendNewSessionRecords("BTN00001.DBF");
        benchmark::DoNotOptimize(outcome);
    }
    state.SetLabel(std::string(state.range(0) == 1 ? "pane shown, " : "pane hidden, ") +
                   clavix::measureName(measure));
}

double processMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// range(0): the filter; range(1): the measure. Every column down against every column across
// and None: each pair counted five times after a first count that makes the record keys, the
// pair's figure the fastest of the five (the least disturbed by the machine's other work).
// worst_ms is the slowest pair's on the wall clock, named in the label; worst_cpu_ms the
// slowest pair's processor time of every thread together, which other programs on a busy
// machine do not stretch and which bounds the wall-clock time on a quiet one.
void BM_SummaryWorstPair(benchmark::State& state) {
    clavix::LogTables& tables = clavix::bench::loadedSession(1'000'000);
    clavix::LogGridEngine engine(tables.vtblBTN);
    const FilterGroup filter = benchFilter(state.range(0));
    if (!filter.children.empty()) {
        engine.setFilter(filter);
    }
    clavix::SummaryTracker tracker(engine, tables.vtblBTN);
    const auto measure = static_cast<SummaryMeasure>(state.range(1));
    tracker.setMeasure(measure);
    tracker.setActive(true);
    constexpr int kColumns = static_cast<int>(clavix::gridColumns.size());
    double worst = 0.0;
    double worstProcessor = 0.0;
    std::string worstPair;
    std::string worstProcessorPair;
    for (auto _ : state) {
        for (int down = 0; down < kColumns; ++down) {
            tracker.setDownColumn(down);
            for (int across = -1; across < kColumns; ++across) {
                tracker.setAcrossColumn(across);
                double fastest = 1e9;
                double leastProcessor = 1e9;
                for (int run = 0; run < 5; ++run) {
                    QElapsedTimer clock;
                    clock.start();
                    const double start = processMilliseconds();
                    tracker.setMeasure(measure);
                    leastProcessor = std::min(leastProcessor, processMilliseconds() - start);
                    fastest = std::min(fastest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
                }
                const std::string pair = captionOf(down) + " x " + captionOf(across);
                if (fastest > worst) {
                    worst = fastest;
                    worstPair = pair;
                }
                if (leastProcessor > worstProcessor) {
                    worstProcessor = leastProcessor;
                    worstProcessorPair = pair;
                }
            }
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstProcessor;
    state.SetLabel(std::string(filterName(state.range(0))) + ", " + clavix::measureName(measure) +
                   ", worst " + worstPair + ", by processor " + worstProcessorPair);
}

}  // namespace

BENCHMARK(BM_SummaryCount)->Apply(countVariants);
BENCHMARK(BM_SummaryWorstPair)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryFirstCount)
    ->Args({clavix::kEmpName, clavix::kButton})
    ->Args({clavix::kOrderNo, clavix::kTransNo})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryFollow1000)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 3})
    ->Args({1, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
