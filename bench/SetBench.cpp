// Sets of sessions: listing a store's sessions with their dates and counts, and loading every
// session of a generated head office against a bare single-thread parse of the same files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BareParse.h"
#include "BenchData.h"
#include "SessionFiles.h"
#include "SessionHeadline.h"
#include "SessionSelection.h"
#include "SessionSet.h"

namespace {

// The selector's drop-down list: 1,000 session files, each with its date and count.
void BM_ListSessionHeadlines(benchmark::State& state) {
    const auto sessions = static_cast<int>(state.range(0));
    const std::string store =
        (clavix::bench::headOfficeFolder(1, sessions, 50) / "S01").string() + "/";
    for (auto _ : state) {
        std::size_t dated = 0;
        clavix::listSessions(store, [&](const clavix::SessionEntry& entry) {
            dated += clavix::readSessionHeadline(store, entry.fileName).tradingDate ? 1 : 0;
        });
        benchmark::DoNotOptimize(dated);
    }
}
BENCHMARK(BM_ListSessionHeadlines)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A head office of stores x sessions x presses; state.range(0..2).
clavix::SessionSet wholeOffice(benchmark::State& state) {
    const auto folder = clavix::bench::headOfficeFolder(static_cast<int>(state.range(0)),
                                                        static_cast<int>(state.range(1)),
                                                        static_cast<std::size_t>(state.range(2)));
    std::filesystem::current_path(folder);
    clavix::SessionSelection selection;
    selection.start();
    return selection.chooseSet(
        {{clavix::LocationChoice::Kind::All, {}}, clavix::SessionChoice::all()});
}

void BM_LoadSet(benchmark::State& state) {
    const clavix::SessionSet set = wholeOffice(state);
    std::size_t memory = 0;
    for (auto _ : state) {
        const clavix::SessionSetLoad load = clavix::loadSessionSet(set);
        memory = load.table->memoryUsage();
        benchmark::DoNotOptimize(memory);
    }
    // What the same sessions cost loaded one at a time, each into a table of its own.
    std::size_t alone = 0;
    for (const clavix::SetMember& member : set.members) {
        clavix::SessionSet one;
        one.members.push_back(member);
        alone += clavix::loadSessionSet(one).table->memoryUsage();
    }
    const auto rows = static_cast<double>(set.recordCount());
    state.counters["rows"] = rows;
    state.counters["memory_MB"] = static_cast<double>(memory) / 1e6;
    state.counters["sessions_alone_MB"] = static_cast<double>(alone) / 1e6;
    state.counters["extra_bytes_per_row"] =
        (static_cast<double>(memory) - static_cast<double>(alone)) / rows;
}

// The floor: every file of the set parsed one after the other on one thread.
void BM_BareParseSet(benchmark::State& state) {
    const clavix::SessionSet set = wholeOffice(state);
    for (auto _ : state) {
        std::size_t rows = 0;
        for (const clavix::SetMember& member : set.members) {
            rows += clavix::bench::bareParse(std::filesystem::path(member.locationFolder) /
                                             member.fileName);
        }
        benchmark::DoNotOptimize(rows);
    }
}

void officeSizes(benchmark::internal::Benchmark* bench) {
    bench->Args({10, 10, 30'000})->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_LoadSet)->Apply(officeSizes);
BENCHMARK(BM_BareParseSet)->Apply(officeSizes);

}  // namespace
