// Loading a session: the viewer's copy (employee table, session log, both lookups) against a
// bare parse of the same file into typed columns, the floor any reader has to pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchData.h"
#include "DbfFile.h"
#include "FieldReader.h"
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

// Every field parsed into a pre-sized typed vector (texts as fixed-width copies): no
// lookups, no dictionary, no null bitmaps. The floor any reader has to pay.
void BM_BareParse(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    const auto path = clavix::bench::sessionFolder(rows) / "BTN00001.DBF";
    for (auto _ : state) {
        const auto file = clavix::DbfFile::open(path);
        const auto& fields = file->fields();
        const std::size_t count = file->recordCount();
        std::vector<std::vector<double>> numbers(fields.size());
        std::vector<std::vector<std::int32_t>> days(fields.size());
        std::vector<std::vector<char>> texts(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (fields[f].type == 'C') {
                texts[f].resize(count * fields[f].width);
            } else if (fields[f].type == 'D') {
                days[f].resize(count);
            } else {
                numbers[f].resize(count);
            }
        }
        std::vector<char> buffer;
        constexpr std::uint32_t kBlock = 10'000;
        for (std::uint32_t first = 0; first < count; first += kBlock) {
            const std::uint32_t read = file->readRecords(first, kBlock, buffer);
            for (std::uint32_t r = 0; r < read; ++r) {
                const std::size_t row = first + r;
                const char* record = buffer.data() + std::size_t{r} * file->recordLength();
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    const std::string_view stored(record + fields[f].offset, fields[f].width);
                    if (fields[f].type == 'C') {
                        const auto text = clavix::readText(stored);
                        std::copy(
                            text.begin(), text.end(),
                            texts[f].begin() + static_cast<std::ptrdiff_t>(row * stored.size()));
                    } else if (fields[f].type == 'D') {
                        days[f][row] = clavix::readDate(stored).date.dayNumber();
                    } else if (fields[f].kind == clavix::FieldKind::SmallInt) {
                        numbers[f][row] = clavix::readSmallInt(stored).value_or(0);
                    } else {
                        numbers[f][row] = clavix::readFloat(stored).value_or(0);
                    }
                }
            }
        }
        benchmark::DoNotOptimize(texts.data());
        benchmark::DoNotOptimize(numbers.data());
        benchmark::DoNotOptimize(days.data());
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
