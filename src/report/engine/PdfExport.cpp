/*
 * Exports a built report to PDF through a SafeSaveFile. The constructor checks the report and sets
 * up the writer and the sheet painter. Pages are then painted one per call, and commit finishes
 * the painter before committing the file.
 */
#include "PdfExport.h"

#include <stdexcept>

namespace clavix {

namespace {

constexpr int kPdfDotsPerInch = 1200;

}  // namespace

PdfExport::PdfExport(const BuiltReport& report, const QString& fileName)
    : file_(fileName), writer_(&file_.device()) {
    if (report.isEmpty()) {
        throw std::runtime_error("The report has no page to export");
    }
    writer_.setResolution(kPdfDotsPerInch);
    const QString subject = subjectLine(report.subject());
    writer_.setTitle(subject.isEmpty() ? QStringLiteral("Clavix")
                                       : QStringLiteral("Clavix: ") + subject);
    writer_.setCreator(QStringLiteral("Clavix"));
    // The painter is made last, after the resolution and metadata are set, and gets page indexes 0
    // to pageCount − 1.
    painter_.emplace(writer_, report, 0, report.pageCount() - 1);
}

void PdfExport::commit() {
    // The painter ends the PDF before the file is committed, so the committed file holds a
    // complete document.
    painter_->finish();
    file_.commit();
}

void exportPdf(const BuiltReport& report, const QString& fileName) {
    PdfExport pdf(report, fileName);
    while (!pdf.done()) {
        pdf.writeNextPage();
    }
    pdf.commit();
}

}  // namespace clavix
