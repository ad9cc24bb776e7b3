#pragma once

#include <iosfwd>
#include "DbfRequest.h"

namespace clavix {

// "activity FOLDER [--session SESSION] [--filter FILTER] [--slot MIN] [--by CAPTION]
// [--png OUT.png]": the viewer's activity chart without the viewer.

// Loads the folder's last session (or the named one) as the viewer does, applies the filter
// file (which switches the filter on) and counts the passing presses per slot as the pane
// does. Prints CSV, "slot start,key,presses" then one line per slot and key (the named keys
// in the legend's order, then "Other" when there is any), every slot from the first to the
// last, CR LF after every line; a slot starts "YYYY-MM-DD HH:MM", the key is empty without a
// split. Presses without a time, or that the chart cannot reach, are noted, as is a folder
// without sessions. With an output file, checked before the load as report checks its PDF, it
// writes the chart as the pane draws it, which needs a GUI
// application (offscreen will do). Throws with the message to report.
void printActivity(const DbfRequest& request, std::ostream& out, std::ostream& notes);

// Runs the command in an application of its own, a GUI one offscreen for a picture.
int runActivityCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
