// Following a session the POS is writing: one round of the viewer's follow mode, which reads
// the records appended to the file since the last round and shows them, with a filter and a
// grouping applied; grouped by each column in turn, and not grouped.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchData.h"
#include "GridColumns.h"
#include "LogGridEngine.h"
#include "LogTables.h"
#include "SessionGenerator.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::FilterOperator;
using clavix::GroupOperator;
using clavix::LogTables;
using clavix::Value;

constexpr std::size_t kBatch = 1000;

// A copy of the bench session that the benchmark appends to, so that the shared one stays as
// generated.
class GrowingSession {
public:
    explicit GrowingSession(std::size_t rows) : rows_(rows) {
        const auto source = clavix::bench::sessionFolder(rows);
        folder_ = source.parent_path() / ("follow-" + std::to_string(rows));
        std::filesystem::create_directories(folder_);
        for (const char* name : {"EMPLOYEE.DBF", "BTN00001.DBF"}) {
            std::filesystem::copy_file(source / name, folder_ / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        const clavix::tools::DbfWriter layout = clavix::tools::makeSession({0});
        headerLength_ = layout.header().size();
        recordLength_ = layout.recordLength();
        file_.open(folder_ / "BTN00001.DBF", std::ios::in | std::ios::out | std::ios::binary);
        tables_.dbTovan.setDataPath(folder_.string() + "/");
        tables_.copyEmployees();
        tables_.copySession("BTN00001.DBF");
    }

    LogTables& tables() { return tables_; }

    // kBatch presses of another generated day: times, orders and transactions that fall
    // between those already loaded as well as after them.
    void append(std::uint64_t seed) {
        const clavix::tools::DbfWriter batch = clavix::tools::makeSession({kBatch, seed});
        const std::string bytes = batch.bytes().substr(headerLength_, kBatch * recordLength_);
        file_.seekp(static_cast<std::streamoff>(headerLength_ + rows_ * recordLength_));
        file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        rows_ += kBatch;
        const auto count = static_cast<std::uint32_t>(rows_);
        const char header[4] = {
            static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF),
            static_cast<char>((count >> 16) & 0xFF), static_cast<char>(count >> 24)};
        file_.seekp(4);
        file_.write(header, sizeof header);
        file_.flush();
    }

private:
    std::size_t rows_;
    std::filesystem::path folder_;
    std::size_t headerLength_ = 0;
    std::size_t recordLength_ = 0;
    std::fstream file_;
    LogTables tables_;
};

// range(0): rows; range(1): the grouped column, or -1 for none. The filter leaves out one
// station, and every group is open, so that every new row shows.
void BM_FollowAppend1000(benchmark::State& state) {
    GrowingSession session(static_cast<std::size_t>(state.range(0)));
    clavix::LogGridEngine engine(session.tables().vtblBTN);
    engine.setFilter({GroupOperator::And,
                      {FilterCondition::compare(clavix::kStation, FilterOperator::NotEqual,
                                                Value::smallInt(3))}});
    if (state.range(1) >= 0) {
        engine.setGrouping({static_cast<int>(state.range(1))});
        engine.setAllExpanded(true);
    }
    std::uint64_t seed = 2;
    for (auto _ : state) {
        state.PauseTiming();
        session.append(seed++);
        state.ResumeTiming();
        const auto outcome = session.tables().appendNewSessionRecords("BTN00001.DBF");
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["visibleRows"] = engine.visibleRowCount();
    state.SetLabel(
        state.range(1) >= 0
            ? std::string(clavix::gridColumns[static_cast<std::size_t>(state.range(1))].caption)
            : std::string("not grouped"));
}

void followVariants(benchmark::internal::Benchmark* bench) {
    for (int column = -1; column < static_cast<int>(clavix::gridColumns.size()); ++column) {
        bench->Args({1'000'000, column});
    }
    bench->Iterations(20)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_FollowAppend1000)->Apply(followVariants);
