#include "PdfExport.h"

#include <QPdfWriter>
#include <stdexcept>

#include "ReportPainter.h"
#include "SafeSaveFile.h"

namespace clavix {

namespace {

constexpr int kPdfDotsPerInch = 1200;

}  // namespace

void exportPdf(const BuiltReport& report, const QString& fileName) {
    if (report.isEmpty()) {
        throw std::runtime_error("The report has no page to export");
    }
    SafeSaveFile file(fileName);
    {
        QPdfWriter writer(&file.device());
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(QStringLiteral("Clavix"));
        writer.setCreator(QStringLiteral("Clavix"));
        paintPages(writer, report, 0, report.pageCount() - 1);
    }
    file.commit();
}

}  // namespace clavix
