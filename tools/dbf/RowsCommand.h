#pragma once

#include <iosfwd>
#include "DbfRequest.h"

namespace clavix {

// The viewer's session without a window: loads the folder as the viewer does, applies the
// filter file (which switches the filter on) and the grouping, and prints byte for byte what
// Ctrl+A then Ctrl+C would copy: the caption line of the header row (grouped columns leave
// it), then every visible row, CR LF between lines and none after the last. A folder without
// sessions is noted. With describeOnly it prints the filter description alone. Fails with an
// exception whose message is the error to report.
void printRows(const DbfRequest& request, std::ostream& out, std::ostream& notes);

// Runs the command in an application of its own.
int runRowsCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
