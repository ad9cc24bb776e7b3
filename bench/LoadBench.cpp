// Loading a session: the viewer's copy (employee table, session log, both lookups) against a
// bare parse of the same file into typed columns, the floor any reader has to pay.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchData.h"
#include "DbfFile.h"
#include "FieldReader.h"

namespace {

void BM_LoadSession(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto folder = clavix::bench::sessionFolder(rows);
    const auto fileSize = std::filesystem::file_size(folder / "BTN00001.DBF");
    std::size_t memory = 0;
    for (auto _ : state) {
        clavix::LogTables tables;
        tables.dbTovan.setDataPath(folder.string() + "/");
        tables.copyEmployees();
        tables.copySession("BTN00001.DBF");
        memory = tables.vtblBTN.memoryUsage();
        benchmark::DoNotOptimize(memory);
    }
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["memory_to_file"] = static_cast<double>(memory) / static_cast<double>(fileSize);
}

// Every field parsed into a typed vector, texts copied into one character buffer: no
// lookups, no dictionary, no null bitmaps.
void BM_BareParse(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto path = clavix::bench::sessionFolder(rows) / "BTN00001.DBF";
    for (auto _ : state) {
        const auto file = clavix::DbfFile::open(path);
        const auto& fields = file->fields();
        std::vector<std::vector<double>> numbers(fields.size());
        std::vector<char> texts;
        std::vector<char> buffer;
        constexpr std::uint32_t kBlock = 10'000;
        for (std::uint32_t first = 0; first < file->recordCount(); first += kBlock) {
            const std::uint32_t read = file->readRecords(first, kBlock, buffer);
            for (std::uint32_t r = 0; r < read; ++r) {
                const char* record = buffer.data() + std::size_t{r} * file->recordLength();
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    const std::string_view stored(record + fields[f].offset, fields[f].width);
                    switch (fields[f].type) {
                        case 'C': {
                            const auto text = clavix::readText(stored);
                            texts.insert(texts.end(), text.begin(), text.end());
                            break;
                        }
                        case 'D':
                            numbers[f].push_back(clavix::readDate(stored).date.dayNumber());
                            break;
                        default:
                            numbers[f].push_back(clavix::readFloat(stored).value_or(0));
                    }
                }
            }
        }
        benchmark::DoNotOptimize(texts.data());
        benchmark::DoNotOptimize(numbers.data());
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
