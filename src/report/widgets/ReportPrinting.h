#pragma once

#include <QPrinter>
#include <memory>

#include "BuiltReport.h"
#include "ReportPainter.h"

class QWidget;

namespace clavix {

// The sheets the printer was set up for (its print range, the page in view for the current
// page, its copy count where the printer does not make copies itself), on the pages' own
// paper, ready to be drawn one by one.
std::unique_ptr<SheetPainter> startPrinting(QPrinter& printer, const BuiltReport& report,
                                            int pageInView);
// Every sheet at once.
void printReport(QPrinter& printer, const BuiltReport& report, int pageInView);

// The system's print dialog with the default printer preselected, for printer, pages and
// copies; the printer the user confirmed, or nothing when they cancelled. With no printer set
// up it fails with a message that points to Export PDF.
std::unique_ptr<QPrinter> askPrinter(const BuiltReport& report, int pageInView, QWidget* parent);

}  // namespace clavix
