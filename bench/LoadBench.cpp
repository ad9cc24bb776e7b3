// Loading a session: the viewer's copy (employee table, session log, both lookups) against the
// honest single-thread parse of the same file (mapped, typed columns, texts as views into it),
// the floor any reader has to pay.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BareParse.h"
#include "BenchData.h"
#include "SessionSelection.h"

namespace {

void BM_LoadSession(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto folder = clavix::bench::sessionFolder(rows);
    const auto fileSize = std::filesystem::file_size(folder / "BTN00001.DBF");
    std::size_t memory = 0;
    for (auto _ : state) {
        // The viewer's and clavix-dbf's load: the folder listed, the employees and the session.
        clavix::SessionSelection selection;
        selection.openFolder(folder.string(), "BTN00001.DBF");
        memory = selection.tables().vtblBTN.memoryUsage();
        benchmark::DoNotOptimize(memory);
    }
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["memory_to_file"] = static_cast<double>(memory) / static_cast<double>(fileSize);
}

// The floor any reader has to pay: one thread, the file mapped, no copy per field, no lookups,
// no dictionary, no null bitmaps.
void BM_BareParse(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto path = clavix::bench::sessionFolder(rows) / "BTN00001.DBF";
    for (auto _ : state) {
        benchmark::DoNotOptimize(clavix::bench::bareParse(path));
    }
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

void sessionSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_LoadSession)->Apply(sessionSizes);
BENCHMARK(BM_BareParse)->Apply(sessionSizes);

}  // namespace
