// The log grid's widgets over a loaded session, as the user meets them: a column's filter
// list opened and painted, a filter or grouping change with the panel's description and a
// repaint of the whole grid, Ctrl+A then Ctrl+C, the HTML table a paste asks for, and what a
// screen reader asks of the table after Ctrl+A.
#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QListView>
#include <QMimeData>
#include <algorithm>

#include "BenchData.h"
#include "ColumnFilterPopup.h"
#include "FilterCriteria.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridView.h"

namespace {

using clavix::FilterCondition;
using clavix::FilterGroup;
using clavix::GroupOperator;
using clavix::Value;
using enum clavix::GridColumnIndex;

// A shown grid over the cached session of state.range(0) presses.
class ShownGrid {
public:
    explicit ShownGrid(const benchmark::State& state)
        : grid_(clavix::bench::loadedSession(static_cast<std::size_t>(state.range(0))).vtblBTN) {
        grid_.resize(1000, 700);
        grid_.show();
        QApplication::processEvents();
    }
    clavix::LogGrid* operator->() { return &grid_; }
    clavix::LogGrid& operator*() { return grid_; }

    // Paints the grid as the screen would show it now.
    void repaint() { benchmark::DoNotOptimize(grid_.grab()); }

private:
    clavix::LogGrid grid_;
};

// Opens the list of the column in state.range(1), fills it and paints it.
void BM_FilterListOpen(benchmark::State& state) {
    ShownGrid grid(state);
    const int column = static_cast<int>(state.range(1));
    int entries = 0;
    for (auto _ : state) {
        clavix::ColumnFilterPopup* popup = grid->openFilterList(column);
        benchmark::DoNotOptimize(popup->grab());
        entries = popup->list()->model()->rowCount();
        popup->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["entries"] = entries;
}

// Alternates two filters, each with its description in the panel and a repaint.
void BM_GridChangeFilter(benchmark::State& state) {
    ShownGrid grid(state);
    const FilterGroup tabs{
        GroupOperator::And,
        {FilterCondition::compare(kPosMode, clavix::FilterOperator::Equal, Value::text("Tabs")),
         FilterCondition::compare(kPrompt, clavix::FilterOperator::Like, Value::text("%VOID%"))}};
    const FilterGroup stations{
        GroupOperator::Or,
        {FilterCondition::between(kStation, Value::smallInt(2), Value::smallInt(3))}};
    bool flip = false;
    for (auto _ : state) {
        grid->engine()->setFilter(flip ? tabs : stations);
        flip = !flip;
        grid.repaint();
    }
}

// Groups by a column and back, repainting after each.
void BM_GridChangeGrouping(benchmark::State& state) {
    ShownGrid grid(state);
    const int column = static_cast<int>(state.range(1));
    bool grouped = false;
    for (auto _ : state) {
        grid->engine()->setGrouping(grouped ? std::vector<int>{} : std::vector<int>{column});
        grouped = !grouped;
        grid.repaint();
    }
}

// Expands and collapses every group of a grouping by POS Mode, repainting after each.
void BM_GridChangeExpandAll(benchmark::State& state) {
    ShownGrid grid(state);
    grid->engine()->setGrouping({kPosMode});
    bool expanded = false;
    for (auto _ : state) {
        expanded = !expanded;
        grid->engine()->setAllExpanded(expanded);
        grid.repaint();
    }
}

// Ctrl+A then Ctrl+C until the text is on the clipboard, the window's events handled
// meanwhile. longest_freeze_ms: the longest the window waited at a time (Ctrl+A and the repaint
// it brings, Ctrl+C itself, or one slice of the text); the HTML table is made only when a paste
// asks for it (BM_PasteHtml).
void BM_SelectAllCopy(benchmark::State& state) {
    ShownGrid grid(state);
    clavix::LogGridView& view = *grid->viewBTNLog();
    double longestFreeze = 0;
    QElapsedTimer clock;
    const auto noteFreeze = [&] {
        longestFreeze = std::max(longestFreeze, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    };
    for (auto _ : state) {
        clock.start();
        view.selectAll();
        QCoreApplication::processEvents();
        noteFreeze();
        clock.start();
        grid->copySelection();
        noteFreeze();
        while (grid->isCopying()) {
            clock.start();
            QCoreApplication::processEvents();
            noteFreeze();
        }
        view.clearSelection();
    }
    state.counters["longest_freeze_ms"] = longestFreeze;
    state.counters["chars"] = static_cast<double>(QGuiApplication::clipboard()->text().size());
}

// A paste target asking for the HTML table of Ctrl+A's rows.
void BM_PasteHtml(benchmark::State& state) {
    ShownGrid grid(state);
    grid->viewBTNLog()->selectAll();
    qsizetype length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid->copySelection();
        while (grid->isCopying()) {
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
        length = QGuiApplication::clipboard()->mimeData()->html().size();
    }
    state.counters["chars"] = static_cast<double>(length);
}

// After Ctrl+A, what a screen reader asks of the table: its size, the selection's size and
// rows, and the cell in the middle with its place.
void BM_AccessibleTableAfterSelectAll(benchmark::State& state) {
    ShownGrid grid(state);
    clavix::LogGridView& view = *grid->viewBTNLog();
    view.selectAll();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface* cells = table->tableInterface();
    const int middle = cells->rowCount() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table->childCount());
        benchmark::DoNotOptimize(cells->selectedCellCount());
        benchmark::DoNotOptimize(cells->selectedRows().size());
        QAccessibleInterface* cell = cells->cellAt(middle, 3);
        benchmark::DoNotOptimize(cell->text(QAccessible::Name));
        benchmark::DoNotOptimize(table->indexOfChild(cell));
    }
    state.counters["selected_cells"] = cells->selectedCellCount();
}

void atOneMillion(benchmark::internal::Benchmark* bench) {
    bench->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FilterListOpen)
    ->ArgsProduct({{1'000'000}, {kOrderNo, kButton, kPosMode, kDate, kTransNo}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridChangeFilter)->Apply(atOneMillion);
BENCHMARK(BM_GridChangeGrouping)
    ->ArgsProduct({{1'000'000}, {kPosMode, kOrderNo, kTransNo}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridChangeExpandAll)->Apply(atOneMillion);
BENCHMARK(BM_SelectAllCopy)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteHtml)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccessibleTableAfterSelectAll)->Apply(atOneMillion);

}  // namespace
