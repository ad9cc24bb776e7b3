#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SessionSet.h"

namespace clavix {

// What one clavix-dbf command line asks for, whatever the command: the command line parser
// fills it from the option table, and each command reads the fields it takes (the
// initialisers let designated initialisers leave fields out).
struct DbfRequest {
    std::string command{};
    std::string file{};    // the FILE of info and dump
    std::string folder{};  // the store FOLDER of the commands that load a session
    std::optional<std::string> sessionFile{};  // a number, a file name or a path; else the last
    std::optional<std::string> filterFile{};
    std::vector<std::string> groupCaptions{};  // grid column captions, outermost first
    int slotMinutes = 0;                       // 0: picked from the day's span
    std::optional<std::string> splitCaption{};
    std::optional<std::string> outputFile{};  // the PDF of report, the PNG of activity
    std::string downCaption{};                // the summary's column down
    std::optional<std::string> acrossCaption{};
    std::string measure = "presses";  // one of summaryMeasureNames()
    bool summary = false;
    bool expandAll = false;
    bool describeOnly = false;
    // A set of sessions: --locations (FOLDER is then a head office), --sessions, --since and
    // --until; none given, the one session of --session or the last.
    std::optional<LocationChoice> locations{};
    std::optional<SessionChoice> sessions{};  // Numbers or All
    std::optional<Date> since{};
    std::optional<Date> until{};

    bool asksForSet() const { return locations || sessions || since || until; }
};

}  // namespace clavix
