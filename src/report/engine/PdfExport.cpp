#include "PdfExport.h"

#include <stdexcept>
#include <string>

namespace clavix {

namespace {

constexpr int kPdfDotsPerInch = 1200;

std::runtime_error cannotWrite(const QString& fileName, const QString& why) {
    return std::runtime_error("Cannot write '" + fileName.toStdString() +
                              "': " + why.toStdString());
}

}  // namespace

PdfExport::PdfExport(const BuiltReport& report, const QString& fileName)
    : fileName_(fileName), file_(fileName), writer_(&file_) {
    if (report.isEmpty()) {
        throw std::runtime_error("The report has no page to export");
    }
    if (!file_.open(QIODevice::WriteOnly)) {
        throw cannotWrite(fileName_, file_.errorString());
    }
    writer_.setResolution(kPdfDotsPerInch);
    const QString subject = subjectLine(report.subject());
    writer_.setTitle(subject.isEmpty() ? QStringLiteral("Clavix")
                                       : QStringLiteral("Clavix: ") + subject);
    writer_.setCreator(QStringLiteral("Clavix"));
    painter_.emplace(writer_, report, 0, report.pageCount() - 1);
}

void PdfExport::commit() {
    painter_->finish();
    if (!file_.commit()) {
        throw cannotWrite(fileName_, file_.errorString());
    }
}

void exportPdf(const BuiltReport& report, const QString& fileName) {
    PdfExport pdf(report, fileName);
    while (!pdf.done()) {
        pdf.writeNextPage();
    }
    pdf.commit();
}

}  // namespace clavix
