#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "DbfRequest.h"
#include "SummaryCounts.h"

namespace clavix {

// "summary FOLDER [--session FILE] [--filter FILE] --down CAPTION [--across CAPTION]
// [--measure presses|orders|transactions|per-100-orders]": the viewer's summary pane without
// the viewer. Loads the folder's last session (or sessionFile) as the viewer does, applies the
// filter file (which switches the filter on) and counts the passing records as the pane does,
// down by the column captioned downCaption and across by acrossCaption (none without it, or
// for "None"). Prints CSV in the pane's first order: the down caption and the columns' texts,
// then a line per row, largest total first, then "Total"; CR LF after every line. A rate
// without orders is an empty field. A folder without sessions is noted. Throws with the
// message to report; a caption or measure is refused before anything is loaded.
void printSummary(const std::string& folder, const std::optional<std::string>& sessionFile,
                  const std::optional<std::string>& filterFile, const std::string& downCaption,
                  const std::optional<std::string>& acrossCaption, SummaryMeasure measure,
                  std::ostream& out, std::ostream& notes);

// The summary command of clavix-dbf: printSummary with the request's folder, session, filter,
// columns and measure.
int runSummaryCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
