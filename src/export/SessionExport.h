#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "ExportTarget.h"

namespace clavix {

// One session file chosen for the export.
struct ExportSource {
    std::string location;  // the location's name: the sessions' key in the database
    std::string folder;    // its folder text, as the location list holds it
    std::string fileName;  // as the folder listing gave it
    int number = 0;
};

struct ExportOutcome {
    std::size_t exported = 0;   // sessions written; in a dry run, those that would be
    std::size_t unchanged = 0;  // sessions the target holds as the files are now
    std::size_t skipped = 0;    // sessions that could not be read, each reported
    std::uint64_t rows = 0;
};

// Exports the sources in order, one session read and written at a time: a session the target
// holds with the same file identity, size and record count is left alone, any other has its
// rows replaced as one transaction. A session that cannot be read is reported on progress
// and skipped; a failure of the target stops the export with its message, the sessions
// written before it kept. Progress (sessions, rows, rate) goes to progress; a dry run writes
// nothing and lists on out what it would export.
ExportOutcome exportSessions(const std::vector<ExportSource>& sources, ExportTarget& target,
                             bool dryRun, std::ostream& out, std::ostream& progress);

}  // namespace clavix
