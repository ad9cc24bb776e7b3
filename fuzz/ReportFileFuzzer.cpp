// Reads arbitrary bytes as a report file, as the preview's Open does: any failure must be a
// clean error. A report that reads is drawn, and must write back to the same pages.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ReportFile.h"
#include "ReportPainter.h"

// Fontconfig keeps what it learns of every font name it is asked for: a cache, not a leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clavix::BuiltReport report;
    try {
        report = clavix::reportFromBytes(
            QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const clavix::ReportFileError&) {
        return 0;
    }
    const clavix::BuiltReport again = clavix::reportFromBytes(clavix::reportBytes(report));
    if (again.pageCount() != report.pageCount() || !(again.subject() == report.subject())) {
        std::abort();
    }
    QImage picture(60, 40, QImage::Format_RGB32);
    for (int page = 0; page < report.pageCount(); ++page) {
        const clavix::PageContent content = report.page(page);
        if (!(again.page(page) == content)) {
            std::abort();
        }
        QPainter painter(&picture);
        clavix::paintPage(painter, content, 0.2);
    }
    return 0;
}
