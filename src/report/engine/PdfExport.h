#pragma once

#include <QPdfWriter>
#include <QString>
#include <optional>

#include "BuiltReport.h"
#include "ReportPainter.h"
#include "SafeSaveFile.h"

namespace clavix {

// Writes every page of a report to a PDF file, text selectable and fonts embedded, one page a
// call, as SafeSaveFile saves: only a regular file is replaced, and only when the whole PDF is
// committed; an export dropped before leaves what was there. Throws std::runtime_error when
// the file cannot be written and for a report without pages.
class PdfExport {
public:
    PdfExport(const BuiltReport& report, const QString& fileName);

    int pageCount() const { return painter_->sheetCount(); }
    int pagesDone() const { return painter_->sheetsDone(); }
    bool done() const { return painter_->done(); }
    void writeNextPage() { painter_->paintNextSheet(); }
    // After the last page.
    void commit();

private:
    SafeSaveFile file_;
    QPdfWriter writer_;
    std::optional<SheetPainter> painter_;
};

// The whole export at once.
void exportPdf(const BuiltReport& report, const QString& fileName);

}  // namespace clavix
