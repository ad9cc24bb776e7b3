// Report files read back: a saved report of 10 k and 100 k presses, and two hostile files that
// opening must refuse at once, read from disk (nine million text lines on one page, 216 MB;
// seven million empty pages, 210 MB).
#include <benchmark/benchmark.h>

#include <QTemporaryFile>
#include <QtEndian>

#include "AllocatedBytes.h"
#include "BenchData.h"
#include "LogGridEngine.h"
#include "LogReport.h"
#include "PrintCopy.h"
#include "ReportFile.h"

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

}  // namespace

BENCHMARK(BM_ReportFileOpen)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFileHostile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
