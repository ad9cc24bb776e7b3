// The printed report over a session's rows: the print command's copy, the build, one page's
// layout, and the preview showing page 1, at 10 k and 100 k presses (about 3,600 pages) and
// 1 M (35,715 pages); paging; the preview's find and PDF export, which run from its event
// loop, with the longest the window waited for its events between two slices of the work; and
// what a preview of 1 M presses, and the print command from the window, hold in memory against
// the print table they show.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "BenchData.h"
#include "FindBar.h"
#include "LogGridEngine.h"
#include "LogReport.h"
#include "PageView.h"
#include "PrintCopy.h"
#include "ReportPreview.h"
#include "formMain.h"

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
        report->setFilterLine(engine.filterDescription());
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
        const QImage page = preview.pageView()->viewport()->grab().toImage();
        benchmark::DoNotOptimize(page.constBits());
    }
}

// The bytes the heap holds: allocated and not yet freed.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's resident memory, as a system monitor shows it.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The most the process has held resident since the last resetPeakResident().
std::size_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Megabytes from before to after, less than zero when memory was given back.
double megabytesGained(std::size_t before, std::size_t after) {
    constexpr double kMegabyte = 1 << 20;
    return (static_cast<double>(after) - static_cast<double>(before)) / kMegabyte;
}

// What the print command's preview holds beyond the print table: the built pages and the
// window, with page 1 shown, the thumbnails beside it, then pages further on, as a user pages
// through them.
void BM_ReportPreviewMemory(benchmark::State& state) {
    LogReport& report = printedSession(rowsOf(state));
    const std::size_t printTable =
        clavix::bench::loadedSession(rowsOf(state)).vtblPrint.memoryUsage();
    double preview = 0;
    double resident = 0;
    for (auto _ : state) {
        report.clear();
        const std::size_t heapBefore = heapInUse();
        const std::size_t residentBefore = residentBytes();
        clavix::ReportPreview window(report);
        window.resize(1920, 1080);
        report.prepare();
        window.showPages();
        window.show();
        window.actionThumbnails()->setChecked(true);
        for (int page = 0; page < 20; ++page) {
            window.goToPage(page * report.preparedPages().pageCount() / 20);
            benchmark::DoNotOptimize(window.pageView()->viewport()->grab().toImage().constBits());
        }
        preview = megabytesGained(heapBefore, heapInUse());
        resident = megabytesGained(residentBefore, residentBytes());
    }
    state.counters["print_table_MB"] = megabytesGained(0, printTable);
    state.counters["preview_MB"] = preview;
    state.counters["preview_to_print_table"] = preview / megabytesGained(0, printTable);
    state.counters["resident_growth_MB"] = resident;
    state.counters["pages"] = report.preparedPages().pageCount();
}

// The print command as a user gives it in the window of a loaded session: the print copy, the
// preview opened maximised, page 1 painted. The memory the process gained while the preview
// is open, against the print table's own.
void BM_PrintCommandMemory(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(clavix::bench::sessionFolder(rowsOf(state)));
    auto frmMain = std::make_unique<clavix::TfrmMain>();
    frmMain->show();
    while (!frmMain->windowHandle()->isExposed()) {
        QCoreApplication::processEvents();
    }
    double heapGrowth = 0;
    double residentGrowth = 0;
    double peakGrowth = 0;
    for (auto _ : state) {
        const std::size_t heapBefore = heapInUse();
        const std::size_t residentBefore = residentBytes();
        resetPeakResident();
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<clavix::ReportPreview*>(QApplication::activeModalWidget());
            if (preview == nullptr) {
                state.SkipWithError("the preview did not open");
                return;
            }
            benchmark::DoNotOptimize(preview->pageView()->viewport()->grab().toImage().constBits());
            heapGrowth = megabytesGained(heapBefore, heapInUse());
            residentGrowth = megabytesGained(residentBefore, residentBytes());
            peakGrowth = megabytesGained(residentBefore, peakResidentBytes());
            preview->reject();
        });
        frmMain->RzBitBtn1Click();
    }
    const std::size_t printTable = frmMain->session().tables().vtblPrint.memoryUsage();
    state.counters["print_table_MB"] = megabytesGained(0, printTable);
    state.counters["heap_growth_MB"] = heapGrowth;
    state.counters["resident_growth_MB"] = residentGrowth;
    state.counters["peak_resident_growth_MB"] = peakGrowth;
    frmMain.reset();
    std::filesystem::current_path(previous);
}

// Runs the preview's event loop until its task ends; the longest wait between two turns of the
// loop, in milliseconds, is how long the window stood frozen.
double runTask(clavix::ReportPreview& preview) {
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longest = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceTurn.restart()); });
    turn.start();
    while (preview.taskRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return static_cast<double>(longest);
}

// A built report in a preview, looking for a text.
class PreviewOfSession {
public:
    explicit PreviewOfSession(std::size_t rows) : report_(printedSession(rows)) {
        report_.prepare();
        preview_.resize(1920, 1080);
        preview_.showPages();
        preview_.show();
    }

    clavix::ReportPreview& preview() { return preview_; }
    int pageCount() const { return report_.preparedPages().pageCount(); }
    void find(const QString& text) {
        preview_.firstPage();
        preview_.findBar()->textEdit()->setText(text);
        preview_.findNext();
    }

private:
    LogReport& report_;
    clavix::ReportPreview preview_{report_};
};

// "Next" and the page view painted again, from the middle of the report on: a page not seen
// before laid out and drawn.
void BM_ReportPreviewPaging(benchmark::State& state) {
    PreviewOfSession session(rowsOf(state));
    session.preview().goToPage(session.pageCount() / 2);
    for (auto _ : state) {
        session.preview().nextPage();
        const QImage page = session.preview().pageView()->viewport()->grab().toImage();
        benchmark::DoNotOptimize(page.constBits());
    }
}

// "Find" of a text no page shows: every page is looked at.
void BM_ReportPreviewFindAbsent(benchmark::State& state) {
    PreviewOfSession session(rowsOf(state));
    double frozen = 0;
    for (auto _ : state) {
        session.find(QStringLiteral("No such button"));
        frozen = std::max(frozen, runTask(session.preview()));
    }
    state.counters["pages"] = session.pageCount();
    state.counters["longest_freeze_ms"] = frozen;
}

// From "Find" to the hit on the last page, the only one whose footer reads so.
void BM_ReportPreviewFindOnLastPage(benchmark::State& state) {
    PreviewOfSession session(rowsOf(state));
    const QString lastFooter = QStringLiteral("Page %1 of %1").arg(session.pageCount());
    double frozen = 0;
    for (auto _ : state) {
        session.find(lastFooter);
        frozen = std::max(frozen, runTask(session.preview()));
        if (!session.preview().currentHit() ||
            session.preview().currentHit()->first != session.pageCount() - 1) {
            state.SkipWithError("the last page's footer was not found");
        }
    }
    state.counters["longest_freeze_ms"] = frozen;
}

// "Export PDF" of every page through the preview, to a file in the temporary folder.
void BM_ReportPreviewExportPdf(benchmark::State& state) {
    PreviewOfSession session(rowsOf(state));
    const QString fileName = QDir::temp().filePath(QStringLiteral("clavix-bench-report.pdf"));
    double frozen = 0;
    for (auto _ : state) {
        session.preview().exportPdfTo(fileName);
        frozen = std::max(frozen, runTask(session.preview()));
    }
    QFile::remove(fileName);
    state.counters["pages"] = session.pageCount();
    state.counters["longest_freeze_ms"] = frozen;
}

void reportSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReportPrintCopy)->Apply(reportSizes);
BENCHMARK(BM_ReportBuild)->Apply(reportSizes)->Arg(1'000'000);
BENCHMARK(BM_ReportPageLayout)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPreviewFirstPage)->Apply(reportSizes)->Arg(1'000'000);
BENCHMARK(BM_ReportPreviewPaging)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPreviewMemory)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCommandMemory)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPreviewFindAbsent)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPreviewFindOnLastPage)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPreviewExportPdf)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);
