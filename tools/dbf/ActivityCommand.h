#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace clavix {

// "activity FOLDER [--session FILE] [--filter FILE] [--slot MIN] [--by CAPTION] [--png OUT]":
// the viewer's activity chart without the viewer (the initialisers let designated initialisers
// leave fields out).
struct ActivityRequest {
    std::string folder{};
    std::optional<std::string> sessionFile{};
    std::optional<std::string> filterFile{};
    int slotMinutes = 0;  // 0: picked from the day's span, as the pane does
    std::optional<std::string> splitCaption{};
    std::optional<std::string> pngFile{};
};

// Nothing for arguments that do not make an activity request.
std::optional<ActivityRequest> parseActivityRequest(const std::vector<std::string>& args);

// Loads the folder's last session (or the named one) as the viewer does, applies the filter
// file (which switches the filter on) and counts the passing presses per slot as the pane
// does. Prints CSV, "slot start,key,presses" then one line per slot and key (the named keys
// in the legend's order, then "Other" when there is any), every slot from the first to the
// last, CR LF after every line; a slot starts "YYYY-MM-DD HH:MM", the key is empty without a
// split. Presses without a time, or that the chart cannot reach, are noted, as is a folder
// without sessions. With pngFile it writes the chart as the pane draws it, which needs a GUI
// application (offscreen will do). Throws with the message to report.
void printActivity(const ActivityRequest& request, std::ostream& out, std::ostream& notes);

// Runs the command in an application of its own, a GUI one offscreen for a picture.
int runActivityCommand(const ActivityRequest& request);

}  // namespace clavix
