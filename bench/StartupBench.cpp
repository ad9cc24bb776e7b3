// Start-up as the user waits for it: the main window created and shown in a store folder,
// which lists the sessions and loads the newest before the window is drawn with its rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "BenchData.h"
#include "LogGrid.h"
#include "LogGridModel.h"
#include "formMain.h"

namespace {

void BM_Startup(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const auto folder = clavix::bench::sessionFolder(static_cast<std::size_t>(rows));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    for (auto _ : state) {
        auto frmMain = std::make_unique<clavix::TfrmMain>();
        frmMain->show();
        while (!frmMain->windowHandle()->isExposed()) {
            QCoreApplication::processEvents();
        }
        frmMain->repaint();
        if (frmMain->gridBTNLog()->model()->rowCount() != rows) {
            state.SkipWithError("the session was not loaded");
            break;
        }
        state.PauseTiming();
        frmMain.reset();
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_Startup)->Arg(100'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
