// The activity chart's counts: per slot and key over the records that pass the filter, on a
// million presses, for each filter and split the pane offers; and what following 1,000
// appended presses adds to a follow round when the chart is shown.
#include <benchmark/benchmark.h>

#include <string>

#include "ActivityTracker.h"
#include "BenchData.h"
#include "GridColumns.h"
#include "GrowingSession.h"
#include "LogGridEngine.h"
#include "LogTables.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::FilterOperator;
using clavix::GroupOperator;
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

// range(0): the filter; range(1): the split column, -1 for none. Each iteration counts again
// with the same settings, as a filter change does.
void BM_ActivityCount(benchmark::State& state) {
    clavix::LogTables& tables = clavix::bench::loadedSession(1'000'000);
    clavix::LogGridEngine engine(tables.vtblBTN);
    const FilterGroup filter = benchFilter(state.range(0));
    if (!filter.children.empty()) {
        engine.setFilter(filter);
    }
    clavix::ActivityTracker tracker(engine, tables.vtblBTN);
    tracker.setSplitColumn(static_cast<int>(state.range(1)));
    tracker.setActive(true);
    for (auto _ : state) {
        tracker.setSlotMinutes(0);
        benchmark::DoNotOptimize(tracker.counts().counts.data());
    }
    state.counters["passing"] = static_cast<double>(engine.passingRecordCount());
    state.counters["slots"] = static_cast<double>(tracker.counts().slotCount);
    state.SetLabel(
        std::string(filterName(state.range(0))) + ", " +
        (state.range(1) < 0
             ? std::string("no split")
             : std::string(clavix::gridColumns[static_cast<std::size_t>(state.range(1))].caption)));
}

void countVariants(benchmark::internal::Benchmark* bench) {
    for (const int filter : {0, 1, 2}) {
        for (const int split :
             {-1, static_cast<int>(clavix::kEmpName), static_cast<int>(clavix::kStation),
              static_cast<int>(clavix::kPosMode), static_cast<int>(clavix::kButton)}) {
            bench->Args({filter, split});
        }
    }
    bench->Unit(benchmark::kMillisecond);
}

// A follow round of 1,000 presses with the grid's engine filtered; range(0) 1 with the chart
// shown (split by Employee Name), 0 without: the difference is what the chart adds.
void BM_ActivityFollow1000(benchmark::State& state) {
    clavix::bench::GrowingSession session(1'000'000);
    clavix::LogGridEngine engine(session.tables().vtblBTN);
    engine.setFilter(benchFilter(1));
    clavix::ActivityTracker tracker(engine, session.tables().vtblBTN);
    tracker.setSplitColumn(clavix::kEmpName);
    tracker.setActive(state.range(0) == 1);
    std::uint64_t seed = 2;
    int recounts = 0;
    QObject::connect(&tracker, &clavix::ActivityTracker::countsChanged, [&] { ++recounts; });
    for (auto _ : state) {
        state.PauseTiming();
        session.append(seed++, 1000);
        state.ResumeTiming();
        const auto outcome = session.tables().appendNewSessionRecords("BTN00001.DBF");
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["chartUpdates"] = recounts;
    state.SetLabel(state.range(0) == 1 ? "chart shown" : "chart hidden");
}

}  // namespace

BENCHMARK(BM_ActivityCount)->Apply(countVariants);
BENCHMARK(BM_ActivityFollow1000)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);
