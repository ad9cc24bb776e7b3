// Following a session the POS is writing: one round of follow mode, which reads the records
// appended to the file since the last round and shows them, with a filter and a grouping
// applied; in the engine, grouped by each column in turn and not grouped, and in the viewer's
// window with its repaint.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchData.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogTables.h"
#include "SessionGenerator.h"
#include "formMain.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::FilterOperator;
using clavix::GroupOperator;
using clavix::LogTables;
using clavix::Value;

// A copy of the bench session that the benchmark appends to, so that the shared one stays as
// generated.
class GrowingSession {
public:
    explicit GrowingSession(std::size_t rows, bool load = true) : rows_(rows) {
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
        if (load) {
            tables_.dbTovan.setDataPath(folder_.string() + "/");
            tables_.copyEmployees();
            tables_.copySession("BTN00001.DBF");
        }
    }

    const std::filesystem::path& folder() const { return folder_; }
    LogTables& tables() { return tables_; }

    // Presses of another generated day: times, orders and transactions that fall between
    // those already loaded as well as after them.
    void append(std::uint64_t seed, std::size_t count) {
        const clavix::tools::DbfWriter batch = clavix::tools::makeSession({count, seed});
        const std::string bytes = batch.bytes().substr(headerLength_, count * recordLength_);
        file_.seekp(static_cast<std::streamoff>(headerLength_ + rows_ * recordLength_));
        file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        rows_ += count;
        clavix::tools::writeHeaderRecordCount(file_, static_cast<std::uint32_t>(rows_));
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
        session.append(seed++, 1000);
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

// A POS writing 10 presses a second, followed in the viewer's window, one round a second:
// the round's time is the share of one core that following costs. Grouped by range(1), every
// group open, the focused row in the middle; -1 for not grouped.
void BM_FollowRoundInViewer(benchmark::State& state) {
    GrowingSession session(static_cast<std::size_t>(state.range(0)), false);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(session.folder());
    {
        clavix::TfrmMain frmMain;
        frmMain.show();
        while (!frmMain.windowHandle()->isExposed()) {
            QCoreApplication::processEvents();
        }
        frmMain.chkFollow()->setChecked(true);
        clavix::LogGrid& grid = *frmMain.gridBTNLog();
        grid.engine()->setFilter(
            {GroupOperator::And,
             {FilterCondition::compare(clavix::kStation, FilterOperator::NotEqual,
                                       Value::smallInt(3))}});
        if (state.range(1) >= 0) {
            grid.engine()->setGrouping({static_cast<int>(state.range(1))});
            grid.engine()->setAllExpanded(true);
        }
        const int middle = grid.engine()->visibleRowCount() / 2;
        grid.viewBTNLog()->setCurrentIndex(grid.model()->index(middle, 0));
        std::uint64_t seed = 2;
        for (auto _ : state) {
            state.PauseTiming();
            session.append(seed++, 10);
            state.ResumeTiming();
            frmMain.followSessionGrowth();
            frmMain.repaint();
        }
        if (!frmMain.isFollowing()) {
            state.SkipWithError("follow mode stopped");
        }
    }
    std::filesystem::current_path(previous);
}

}  // namespace

BENCHMARK(BM_FollowAppend1000)->Apply(followVariants);
BENCHMARK(BM_FollowRoundInViewer)
    ->Args({1'000'000, -1})
    ->Args({1'000'000, clavix::kPosMode})
    ->Args({1'000'000, clavix::kTransNo})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
