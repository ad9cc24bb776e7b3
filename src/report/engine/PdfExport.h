#pragma once

#include <QString>

#include "BuiltReport.h"

namespace clavix {

// Writes every page of the report to a PDF file, text selectable and fonts embedded, as
// SafeSaveFile saves: only a regular file is replaced, and only once the whole PDF is
// written. Throws std::runtime_error otherwise, and for a report without pages.
void exportPdf(const BuiltReport& report, const QString& fileName);

}  // namespace clavix
