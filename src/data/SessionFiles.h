#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace clavix {

// The session log files of a folder, as the viewer lists them.

inline constexpr std::string_view kSessionPattern = "BTN?????.DBF";

// The names of the folder entries (files, folders, hidden entries alike) that match
// locationFolder followed directly by "BTN?????.DBF", letter case ignored, ordered by their
// upper-cased names as the stores' file system yields them, so that the newest is last.
// locationFolder is a Windows-style folder text; empty is the working directory. No separator
// is inserted: a folder text without a trailing one names files in its parent folder. A folder
// that does not exist holds no names; one that exists but cannot be listed fails with
// "Cannot list the folder ", the folder and the system's reason.
std::vector<std::string> findSessionFiles(std::string_view locationFolder);

// A session log as the session selector lists it.
struct SessionEntry {
    std::string shownText;  // the session number in decimal
    std::string fileName;   // as the folder listing gave it
};

// The sessions of a location folder in the selector's order: every name findSessionFiles
// yields except the skipped ones, each handed to addEntry as soon as it is read, so that a
// name whose number does not convert ends the listing with the entries before it added.
// Returns whether the folder held any matching name, listed or skipped.
bool listSessions(std::string_view locationFolder,
                  const std::function<void(const SessionEntry&)>& addEntry);

// "BTN.DBF" and "BTN00000.DBF", compared exactly, are never listed.
bool isSkippedSessionFile(std::string_view fileName);

// The session number: the five characters after "BTN" (fewer for a shorter name) as an
// integer; fails with "'%s' is not a valid integer value".
int sessionNumber(std::string_view fileName);

// Wildcard match of a file name, letter case ignored: "*" any run, "?" one character other
// than ".", or none where only "?"s stand before the next "." or the end.
bool matchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace clavix
