// Following a session the POS is writing: one round of follow mode, which checks the records
// already read, reads the records appended to the file since the last round and shows them,
// with a filter and a grouping applied; in the engine, grouped by each column in turn and not
// grouped, and in the viewer's window with its repaint.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <string>

#include "GridColumns.h"
#include "GrowingSession.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogTables.h"
#include "formMain.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::FilterOperator;
using clavix::GroupOperator;
using clavix::Value;

using clavix::bench::GrowingSession;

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

// A round that brings one record: most of its time is the check that the records already
// shown still read as they were copied. range(0) rows: up to 131,072 every block is checked,
// beyond that a bounded share.
void BM_FollowAppendOne(benchmark::State& state) {
    GrowingSession session(static_cast<std::size_t>(state.range(0)));
    std::uint64_t seed = 2;
    for (auto _ : state) {
        state.PauseTiming();
        session.append(seed++, 1);
        state.ResumeTiming();
        const auto outcome = session.tables().appendNewSessionRecords("BTN00001.DBF");
        benchmark::DoNotOptimize(outcome);
    }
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
            frmMain.session().followRound();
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
BENCHMARK(BM_FollowAppendOne)
    ->Arg(131'072)
    ->Arg(1'000'000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowRoundInViewer)
    ->Args({1'000'000, -1})
    ->Args({1'000'000, clavix::kPosMode})
    ->Args({1'000'000, clavix::kTransNo})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
