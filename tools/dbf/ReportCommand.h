#pragma once

#include <iosfwd>
#include "DbfRequest.h"

namespace clavix {

// "report FOLDER [--session SESSION] [--filter FILTER] [--group CAPTION]... --pdf OUT.pdf": the
// viewer's print command without the viewer, for head-office batch runs.

// Checks first that the PDF can be written where it is to go (its folder is there and
// writable, and nothing but a file stands at its name), then loads the folder's last session
// (or the named one) as the viewer does, applies the filter file (which switches the filter
// on), groups the rows by the captions with every group open, copies the visible data rows
// into the print table as the print command does, builds the report and writes it as a PDF.
// Prints the page count; with no rows to print there is no page and no PDF is written; a
// folder without sessions is noted. Needs a GUI application (offscreen will do) for the
// fonts; throws with the message to report.
void printReport(const DbfRequest& request, std::ostream& out, std::ostream& notes);

// Runs the command in a GUI application, offscreen where no display is set.
int runReportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
