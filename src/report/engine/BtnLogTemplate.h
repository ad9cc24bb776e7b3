#pragma once

#include "ReportTemplate.h"

namespace clavix {

// The button log report's template, repBTNLog: A4 landscape, 10 mm margins; the title with
// the applied filter and what the rows are of, the black column-header bar, one 6 mm line per row
// of "fdsBTNLog" over a background the script alternates, and the footer with date, time and page
// count.
ReportTemplate repBTNLogTemplate();

}  // namespace clavix
