#pragma once

#include "ReportTemplate.h"

namespace clavix {

// The button log report's template, repBTNLog: A4 landscape, 10 mm margins; the title with
// the applied filter and what the rows are of, the black column-header bar, one 6 mm line per row
// of "fdsBTNLog" over a background the script alternates, and the footer with date, time and page
// count.
ReportTemplate repBTNLogTemplate();

// The template for the rows of a set of sessions: each row also prints its session number at
// the left, and its location before that when the set spans locations, so that a row read
// anywhere says whose it is, whatever the order of the rows (a grouping by employee mixes
// sessions on every page). The other columns keep their order, the widest ones narrowed.
ReportTemplate withSetColumns(ReportTemplate report, bool withLocation);

}  // namespace clavix
