#include "PdfExport.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <stdexcept>
#include <string>

#include "ReportPainter.h"

namespace clavix {

namespace {

constexpr int kPdfDotsPerInch = 1200;

std::runtime_error cannotWrite(const QString& fileName, const QString& why) {
    return std::runtime_error("Cannot write '" + fileName.toStdString() +
                              "': " + why.toStdString());
}

}  // namespace

void exportPdf(const BuiltReport& report, const QString& fileName) {
    if (report.isEmpty()) {
        throw std::runtime_error("The report has no page to export");
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw cannotWrite(fileName, file.errorString());
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(QStringLiteral("Clavix"));
        writer.setCreator(QStringLiteral("Clavix"));
        paintPages(writer, report, 0, report.pageCount() - 1);
    }
    if (!file.commit()) {
        throw cannotWrite(fileName, file.errorString());
    }
}

}  // namespace clavix
