// The printed report over a session's rows: the print command's copy, the build, one page's
// layout, and the preview showing page 1, at 10 k and 100 k presses (about 3,600 pages).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <map>
#include <memory>

#include "BenchData.h"
#include "LogGridEngine.h"
#include "LogReport.h"
#include "PageView.h"
#include "PrintCopy.h"
#include "ReportPreview.h"

namespace {

using clavix::LogReport;

// The session's rows copied into its print table as the print command copies them, and the
// report over them; kept for the process.
LogReport& printedSession(std::size_t rows) {
    static std::map<std::size_t, std::unique_ptr<LogReport>> reports;
    auto& report = reports[rows];
    if (!report) {
        clavix::LogTables& tables = clavix::bench::loadedSession(rows);
        const clavix::LogGridEngine engine(tables.vtblBTN);
        tables.vtblPrint.Clear();
        tables.vtblPrint.Open();
        clavix::appendVisibleDataRows(engine, tables.vtblPrint);
        report = std::make_unique<LogReport>(tables.vtblPrint);
        report->FindObject(u"memoFilter")->text = engine.filterDescription();
    }
    return *report;
}

std::size_t rowsOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_ReportPrintCopy(benchmark::State& state) {
    clavix::LogTables& tables = clavix::bench::loadedSession(rowsOf(state));
    const clavix::LogGridEngine engine(tables.vtblBTN);
    for (auto _ : state) {
        tables.vtblPrint.Clear();
        tables.vtblPrint.Open();
        clavix::appendVisibleDataRows(engine, tables.vtblPrint);
    }
    state.counters["rows"] = static_cast<double>(tables.vtblPrint.RecordCount());
}

void BM_ReportBuild(benchmark::State& state) {
    LogReport& report = printedSession(rowsOf(state));
    for (auto _ : state) {
        report.prepare();
        benchmark::DoNotOptimize(report.preparedPages().pageCount());
    }
    state.counters["pages"] = report.preparedPages().pageCount();
}

void BM_ReportPageLayout(benchmark::State& state) {
    LogReport& report = printedSession(rowsOf(state));
    report.prepare();
    const int middle = report.preparedPages().pageCount() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(report.preparedPages().page(middle));
    }
}

// From the print command's "show report" to page 1 painted: a maximised preview's window,
// the build, and the page view's first paint.
void BM_ReportPreviewFirstPage(benchmark::State& state) {
    LogReport& report = printedSession(rowsOf(state));
    for (auto _ : state) {
        report.clear();
        clavix::ReportPreview preview(report);
        preview.resize(1920, 1080);
        report.prepare();
        preview.showPages();
        preview.show();
        const QImage page = preview.pageView->viewport()->grab().toImage();
        benchmark::DoNotOptimize(page.constBits());
    }
}

void reportSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReportPrintCopy)->Apply(reportSizes);
BENCHMARK(BM_ReportBuild)->Apply(reportSizes);
BENCHMARK(BM_ReportPageLayout)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPreviewFirstPage)->Apply(reportSizes);
