#pragma once

#include <iosfwd>
#include <vector>

#include "DbfRequest.h"
#include "SessionExport.h"
#include "SessionSet.h"

namespace clavix {

// The set the export's options choose: by default every session of every location.
SetChoice exportChoice(const DbfRequest& request);

// The sessions the export command takes, in location and session order: the set chosen from a
// store folder, or from the locations a head office folder lists. What the choice noted (a
// location listed twice, a missing folder) goes to notes.
std::vector<ExportSource> exportSources(const DbfRequest& request, std::ostream& notes);

// clavix-dbf export: the chosen sessions into the --to target; progress and the outcome on
// notes. Fails (status 1) when a session could not be read, after exporting the rest.
int runExportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
