// Report files read back: a saved report of 10 k and 100 k presses, and two hostile files that
// opening must refuse at once, read from disk (nine million text lines on one page, 216 MB;
// seven million empty pages, 210 MB). Then the costliest pages the reader accepts, drawn whole
// at 100 %; and the preview's page view and thumbnails drawing pages at the reader's bounds and
// an ordinary report of 1 M presses at every zoom it offers: the longest step of the event
// loop is how long the window stops answering.
#include <benchmark/benchmark.h>

#include <time.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <memory>

#include "AllocatedBytes.h"
#include "BenchData.h"
#include "LogGridEngine.h"
#include "LogReport.h"
#include "PageView.h"
#include "PrintCopy.h"
#include "ReportFile.h"
#include "ReportPainter.h"
#include "ThumbnailModel.h"

namespace {

QByteArray savedReport(std::size_t rows) {
    clavix::LogTables& tables = clavix::bench::loadedSession(rows);
    const clavix::LogGridEngine engine(tables.vtblBTN);
    tables.vtblPrint.Clear();
    tables.vtblPrint.Open();
    clavix::appendVisibleDataRows(engine, tables.vtblPrint);
    clavix::LogReport report(tables.vtblPrint);
    report.prepare();
    return clavix::reportBytes(report.preparedPages());
}

void appendU32(QByteArray& bytes, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The header of a report with one text, "Arial", and one font of it.
QByteArray hostileHeader() {
    QByteArray bytes("CLAVIXRP\x01\x00", 10);
    appendU32(bytes, 1);
    appendU32(bytes, 5);
    bytes.append("Arial");
    appendU32(bytes, 1);
    appendU32(bytes, 0);
    appendU32(bytes, 1000);
    bytes.append('\0');
    appendU32(bytes, 0xFF000000u);
    return bytes;
}

void appendA4Page(QByteArray& bytes) {
    for (const quint32 value : {210'000u, 297'000u}) {
        appendU32(bytes, value);
    }
    bytes.append('\x01');
    for (int margin = 0; margin < 4; ++margin) {
        appendU32(bytes, 10'000);
    }
}

QByteArray hostileReport(int kind) {
    QByteArray bytes = hostileHeader();
    if (kind == 0) {
        constexpr quint32 kLines = 9'000'000;
        appendU32(bytes, 1);
        appendA4Page(bytes);
        appendU32(bytes, 1);
        bytes.append('\x01');
        bytes.append(QByteArray(16, '\0'));
        appendU32(bytes, 0);
        bytes.append('\0');
        appendU32(bytes, kLines);
        bytes.append(QByteArray(qsizetype{12} * kLines, '\0'));
    } else {
        constexpr quint32 kPages = 7'000'000;
        appendU32(bytes, kPages);
        QByteArray page;
        appendA4Page(page);
        appendU32(page, 0);
        bytes.append(page.repeated(kPages));
    }
    return bytes;
}

void BM_ReportFileOpen(benchmark::State& state) {
    const QByteArray bytes = savedReport(static_cast<std::size_t>(state.range(0)));
    std::size_t allocated = 0;
    int pages = 0;
    for (auto _ : state) {
        const std::size_t before = clavix::bench::allocatedBytes();
        const clavix::BuiltReport report = clavix::reportFromBytes(bytes);
        allocated = clavix::bench::allocatedBytes() - before;
        pages = report.pageCount();
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["allocated_MB"] = static_cast<double>(allocated) / (1 << 20);
    state.counters["pages"] = pages;
}

void BM_ReportFileHostile(benchmark::State& state) {
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    file.write(hostileReport(static_cast<int>(state.range(0))));
    file.flush();
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = clavix::bench::allocatedBytes();
        try {
            benchmark::DoNotOptimize(clavix::openReport(file.fileName()).pageCount());
            state.SkipWithError("a hostile report was read");
        } catch (const clavix::ReportFileError&) {
        }
        allocated = clavix::bench::allocatedBytes() - before;
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
    state.counters["allocated_MB"] = static_cast<double>(allocated) / (1 << 20);
}

enum class CostlyPage {
    LongTexts,
    ManyTexts,
    FilledRects,
    ThickLines,
    SmallRects,
    OffThePage,
    AllBounds,
};

QByteArray boundedPages(quint32 pages);

// One A4 landscape page of the most the reader lets a page cost: 128 KiB of text as eight
// lines of 16 KiB or as 1,500 lines of 80 bytes; 20 page-sized fills; 170 lines 5 mm wide
// across the page; 10,000 small framed rectangles; or 10,000 page-sized ones off the paper.
QByteArray costlyPage(CostlyPage kind) {
    QByteArray bytes("CLAVIXRP\x01\x00", 10);
    const QByteArray text(kind == CostlyPage::LongTexts ? 16 * 1024 : 80, 'W');
    appendU32(bytes, 2);
    appendU32(bytes, 5);
    bytes.append("Arial");
    appendU32(bytes, static_cast<quint32>(text.size()));
    bytes.append(text);
    appendU32(bytes, 1);
    appendU32(bytes, 0);
    appendU32(bytes, 1000);
    bytes.append('\0');
    appendU32(bytes, 0xFF000000u);
    appendU32(bytes, 1);
    appendA4Page(bytes);
    const auto lengths = [&](std::initializer_list<qint32> micrometres) {
        for (const qint32 value : micrometres) {
            appendU32(bytes, static_cast<quint32>(value));
        }
    };
    if (kind == CostlyPage::LongTexts || kind == CostlyPage::ManyTexts) {
        const quint32 lines = kind == CostlyPage::LongTexts ? 8 : 1'500;
        appendU32(bytes, 1);
        bytes.append('\x01');
        lengths({0, 0, 277'000, 190'000});
        appendU32(bytes, 0);
        bytes.append('\0');
        appendU32(bytes, lines);
        for (quint32 line = 0; line < lines; ++line) {
            lengths({static_cast<qint32>(line % 50 * 5'000),
                     static_cast<qint32>(line % 40 * 4'500 + 4'000)});
            appendU32(bytes, 1);
        }
        return bytes;
    }
    const quint32 objects = kind == CostlyPage::FilledRects  ? 20
                            : kind == CostlyPage::ThickLines ? 170
                                                             : 10'000;
    appendU32(bytes, objects);
    for (quint32 object = 0; object < objects; ++object) {
        if (kind == CostlyPage::ThickLines) {
            bytes.append('\x03');
            lengths({-10'000, -10'000, 287'000, 200'000});
            appendU32(bytes, 0xFF336699u);
            lengths({5'000});
            continue;
        }
        bytes.append('\x02');
        if (kind == CostlyPage::SmallRects) {
            lengths({static_cast<qint32>(object % 250 * 1'100),
                     static_cast<qint32>(object / 250 * 4'500), 1'000, 1'000});
        } else {
            const qint32 shift = kind == CostlyPage::OffThePage ? 400'000 : 0;
            lengths({-10'000 + shift, -10'000, 297'000, 210'000});
        }
        bytes.append(kind == CostlyPage::FilledRects ? '\x01' : '\x03');
        appendU32(bytes, 0x80FFCC00u);
        appendU32(bytes, 0xFF000000u);
        lengths({100});
    }
    return bytes;
}

// range(0): the kind of page; the last, every bound at once (boundedPages), drawn whole is
// what one page in view cost a paint event before the preview drew in steps.
void BM_ReportCostlyPageDraw(benchmark::State& state) {
    const auto kind = static_cast<CostlyPage>(state.range(0));
    const clavix::BuiltReport report =
        clavix::reportFromBytes(kind == CostlyPage::AllBounds ? boundedPages(1) : costlyPage(kind));
    constexpr double kScreenPixelsPerMillimetre = 96 / 25.4;
    const QSizeF size = report.pageSettings(0).pageSize() * kScreenPixelsPerMillimetre;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        clavix::paintPage(painter, report.page(0), kScreenPixelsPerMillimetre);
    }
}

// A report file of about the given MiB of text lines, the most a page may hold (1,500 lines of
// a one-byte text), read as the preview reads one: its peak memory, beside the file's size, is
// what /usr/bin/time -v shows for a run of this benchmark alone.
void BM_ReportFileOfLines(benchmark::State& state) {
    QTemporaryFile file;
    if (!file.open()) {
        state.SkipWithError("no temporary file");
        return;
    }
    constexpr quint32 kLines = 1'500;
    QByteArray page;
    appendA4Page(page);
    appendU32(page, 1);
    page.append('\x01');
    page.append(QByteArray(16, '\0'));
    appendU32(page, 0);
    page.append('\0');
    appendU32(page, kLines);
    for (quint32 line = 0; line < kLines; ++line) {
        appendU32(page, 0);
        appendU32(page, line * 90);
        appendU32(page, 1);
    }
    const auto pages = static_cast<quint32>((state.range(0) << 20) / page.size());
    QByteArray head("CLAVIXRP\x01\x00", 10);
    appendU32(head, 2);
    appendU32(head, 5);
    head.append("Arial");
    appendU32(head, 1);
    head.append('x');
    appendU32(head, 1);
    appendU32(head, 0);
    appendU32(head, 1000);
    head.append('\0');
    appendU32(head, 0xFF000000u);
    appendU32(head, pages);
    file.write(head);
    for (quint32 written = 0; written < pages; ++written) {
        file.write(page);
    }
    file.flush();
    for (auto _ : state) {
        const clavix::BuiltReport report = clavix::openReport(file.fileName());
        benchmark::DoNotOptimize(report.pageCount());
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
    state.counters["pages"] = pages;
}

// Pages at every bound the reader sets at once: 1,500 lines of 87 bytes (128 KiB of text) in
// 16 pt, readable from 25 % up, over 20 page-sized fills half see-through.
QByteArray boundedPages(quint32 pages) {
    QByteArray bytes("CLAVIXRP\x01\x00", 10);
    appendU32(bytes, 2);
    appendU32(bytes, 5);
    bytes.append("Arial");
    appendU32(bytes, 87);
    bytes.append(QByteArray(87, 'W'));
    appendU32(bytes, 1);
    appendU32(bytes, 0);
    appendU32(bytes, 1600);
    bytes.append('\0');
    appendU32(bytes, 0xFF000000u);
    appendU32(bytes, pages);
    QByteArray page;
    appendA4Page(page);
    appendU32(page, 21);
    for (int fill = 0; fill < 20; ++fill) {
        page.append('\x02');
        for (const qint32 value : {-10'000, -10'000, 297'000, 210'000}) {
            appendU32(page, static_cast<quint32>(value));
        }
        page.append('\x01');
        appendU32(page, 0x20FFCC00u);
        appendU32(page, 0xFF000000u);
        appendU32(page, 100);
    }
    constexpr quint32 kLines = 1'500;
    page.append('\x01');
    for (const qint32 value : {0, 0, 277'000, 190'000}) {
        appendU32(page, static_cast<quint32>(value));
    }
    appendU32(page, 0);
    page.append('\0');
    appendU32(page, kLines);
    for (quint32 line = 0; line < kLines; ++line) {
        appendU32(page, line % 3 * 90'000);
        appendU32(page, line / 3 % 40 * 4'500 + 6'000);
        appendU32(page, 1);
    }
    bytes.append(page.repeated(pages));
    return bytes;
}

const clavix::BuiltReport& previewedReport(std::int64_t kind) {
    if (kind == 0) {
        static const clavix::BuiltReport bounded = clavix::reportFromBytes(boundedPages(60));
        return bounded;
    }
    static const std::unique_ptr<clavix::LogReport> ordinary = [] {
        clavix::LogTables& tables = clavix::bench::loadedSession(1'000'000);
        const clavix::LogGridEngine engine(tables.vtblBTN);
        tables.vtblPrint.Clear();
        tables.vtblPrint.Open();
        clavix::appendVisibleDataRows(engine, tables.vtblPrint);
        auto report = std::make_unique<clavix::LogReport>(tables.vtblPrint);
        report->prepare();
        return report;
    }();
    return ordinary->preparedPages();
}

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest turn of the event loop: by the clock on the wall, and in the GUI thread's own
// processor time, which other programs on a busy machine do not stretch.
struct LongestTurn {
    double wall = 0.0;
    double thread = 0.0;
    int turns = 0;
};

// Runs the event loop until drawing() is false, each turn timed.
template <typename Drawing>
void timeTurns(Drawing&& drawing, LongestTurn& longest) {
    QElapsedTimer clock;
    longest.turns = 0;
    do {
        clock.start();
        const double start = threadMilliseconds();
        QCoreApplication::processEvents();
        longest.thread = std::max(longest.thread, threadMilliseconds() - start);
        longest.wall = std::max(longest.wall, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        ++longest.turns;
    } while (drawing() && longest.turns < 100'000);
}

constexpr std::array<double, 8> kPreviewZooms{0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};

const char* zoomName(std::int64_t zoom) {
    static const std::array<const char*, 13> names{"25%",
                                                   "50%",
                                                   "75%",
                                                   "100%",
                                                   "150%",
                                                   "200%",
                                                   "300%",
                                                   "400%",
                                                   "page width",
                                                   "whole page",
                                                   "whole page, window 100 wide",
                                                   "thumbnails",
                                                   "whole page, \"W\" marked"};
    return names.at(static_cast<std::size_t>(zoom));
}

// range(0): 0 the pages at the reader's bounds (60 of them), 1 the report of 1 M presses;
// range(1): the zoom list's percentages (0-7), page width (8), whole page in a window of
// 1600 x 1000 (9) and in one 100 wide, where the smallest zoom shows the most pages (10), or
// the thumbnails in a list 1,000 high (11), or whole page with every "W" marked as a search
// marks its hits (12). Each iteration shows the middle page afresh and
// runs the event loop until every page or picture in view is drawn; longest_ms and
// longest_cpu_ms are the longest turn of the loop over all iterations, turns those of the last.
void BM_PreviewLongestStep(benchmark::State& state) {
    const clavix::BuiltReport& report = previewedReport(state.range(0));
    const std::int64_t zoom = state.range(1);
    const int middle = report.pageCount() / 2;
    LongestTurn longest;
    if (zoom == 11) {
        QListView list;
        clavix::ThumbnailModel model;
        list.setModel(&model);
        list.setUniformItemSizes(true);
        list.setIconSize(QSize(clavix::ThumbnailModel::kThumbnailWidth,
                               clavix::ThumbnailModel::kThumbnailWidth));
        list.setViewMode(QListView::IconMode);
        list.setFlow(QListView::TopToBottom);
        list.setWrapping(false);
        list.setMovement(QListView::Static);
        list.setSpacing(6);
        list.resize(180, 1000);
        list.show();
        for (auto _ : state) {
            model.setReport(report);
            list.scrollTo(model.index(middle), QAbstractItemView::PositionAtTop);
            timeTurns([&] { return model.isDrawing(); }, longest);
        }
    } else {
        clavix::PageView view;
        view.resize(zoom == 10 ? 100 : 1600, 1000);
        view.show();
        for (auto _ : state) {
            view.setReport(&report);
            if (zoom < 8) {
                view.setZoom(kPreviewZooms[static_cast<std::size_t>(zoom)]);
            } else {
                view.setZoomMode(zoom == 8 ? clavix::PageView::ZoomMode::PageWidth
                                           : clavix::PageView::ZoomMode::WholePage);
            }
            if (zoom == 12) {
                view.setSearchText(QStringLiteral("W"), Qt::CaseInsensitive);
            }
            view.goToPage(middle);
            timeTurns([&] { return view.isDrawing(); }, longest);
        }
    }
    state.counters["longest_ms"] = longest.wall;
    state.counters["longest_cpu_ms"] = longest.thread;
    state.counters["turns"] = longest.turns;
    state.SetLabel(std::string(state.range(0) == 0 ? "pages at the bounds, " : "1 M presses, ") +
                   zoomName(zoom));
}

}  // namespace

BENCHMARK(BM_PreviewLongestStep)
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, 12, 1)})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportCostlyPageDraw)
    ->DenseRange(0, 6)
    ->ArgName("page")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReportFileOpen)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFileOfLines)->Arg(1)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportFileHostile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
