#pragma once

#include <iosfwd>
#include <vector>

#include "DbfRequest.h"
#include "SessionExport.h"
#include "SessionSet.h"

namespace clavix {

// The set the export's options choose: the locations of --locations, the sessions of
// --sessions, within --since and --until; by default every session of the store, or of every
// location of a head office.
SetChoice exportChoice(const DbfRequest& request, bool headOffice);

// The sessions the export command takes, in location and session order: the set chosen from a
// store folder, or from the locations a head office folder lists. What the choice noted (a
// location listed twice, a missing folder) goes to notes.
std::vector<ExportSource> exportSources(const DbfRequest& request, std::ostream& notes);

// clavix-dbf export: the chosen sessions into the --to target; progress and the outcome on
// notes. Fails (status 1) when a session could not be read, after exporting the rest.
int runExportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
