#include "ReportPrinting.h"

#include <QPrintDialog>
#include <algorithm>

#include "ReportPainter.h"

namespace clavix {

void printReport(QPrinter& printer, const BuiltReport& report, int pageInView) {
    int first = 0;
    int last = report.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = pageInView;
    }
    int copies = 1;
    if (!printer.supportsMultipleCopies()) {
        copies = printer.copyCount();
    }
    printer.setFullPage(true);
    paintPages(printer, report, first, last, copies);
}

void printWithDialog(const BuiltReport& report, int pageInView, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageSettings(pageInView).paperLayout());
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, report.pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() == QDialog::Accepted) {
        printReport(printer, report, pageInView);
    }
}

}  // namespace clavix
