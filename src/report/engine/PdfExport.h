#pragma once

#include <QString>

#include "BuiltReport.h"

namespace clavix {

// Writes every page of the report to a PDF file, text selectable and fonts embedded. The file
// is replaced only when the whole PDF is written; throws std::runtime_error otherwise, and for
// a report without pages.
void exportPdf(const BuiltReport& report, const QString& fileName);

}  // namespace clavix
