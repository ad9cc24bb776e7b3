#pragma once

#include <QPrinter>

#include "BuiltReport.h"

class QWidget;

namespace clavix {

// Prints what the printer was set up for (its print range, the page in view for the current
// page, its copy count where the printer does not make copies itself), page by page on the
// pages' own paper.
void printReport(QPrinter& printer, const BuiltReport& report, int pageInView);

// The system's print dialog with the default printer preselected, for printer, pages and
// copies; prints when the user confirms.
void printWithDialog(const BuiltReport& report, int pageInView, QWidget* parent);

}  // namespace clavix
