/*
 * Prints a built report: askPrinter checks that a printer exists and asks for one, with the paper
 * layout of the page in view; startPrinting turns the printer's range and copy choices into a
 * SheetPainter; printReport drives that painter to the end at once.
 */
#include "ReportPrinting.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <algorithm>
#include <stdexcept>

namespace clavix {

std::unique_ptr<SheetPainter> startPrinting(QPrinter& printer, const BuiltReport& report,
                                            int pageInView) {
    int first = 0;
    int last = report.pageCount() - 1;
    // A fromPage of 0 means no range was chosen. Pages 2 to 5 of a three-page report give first 1,
    // last min(2, 4) = 2.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = pageInView;
    }
    int copies = 1;
    // Copies the printer cannot make itself are painted by the SheetPainter.
    if (!printer.supportsMultipleCopies()) {
        copies = printer.copyCount();
    }
    // Painter coordinates then start at the paper's corner, not inside the printer's margins.
    printer.setFullPage(true);
    return std::make_unique<SheetPainter>(printer, report, first, last, copies);
}

void printReport(QPrinter& printer, const BuiltReport& report, int pageInView) {
    const std::unique_ptr<SheetPainter> sheets = startPrinting(printer, report, pageInView);
    while (!sheets->done()) {
        sheets->paintNextSheet();
    }
    sheets->finish();
}

std::unique_ptr<QPrinter> askPrinter(const BuiltReport& report, int pageInView, QWidget* parent) {
    // Without a printer the dialog would offer nothing to print on, and the job would fail
    // with a message that does not say why.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        throw std::runtime_error(
            QCoreApplication::translate("clavix::ReportPrinting",
                                        "No printer is set up. Use Export PDF to save the report.")
                .toStdString());
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(report.pageSettings(pageInView).paperLayout());
    QPrintDialog dialog(printer.get(), parent);
    // The dialog counts pages from 1; startPrinting subtracts that 1.
    dialog.setMinMax(1, report.pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted) {
        // Null tells the caller the user cancelled.
        return nullptr;
    }
    return printer;
}

}  // namespace clavix
