#pragma once

#include <iosfwd>
#include <vector>

#include "DbfRequest.h"
#include "SessionExport.h"

namespace clavix {

// The sessions the export command takes, in location and session order: every session of a
// store folder, or of every location a head office folder lists.
std::vector<ExportSource> exportSources(const DbfRequest& request);

// clavix-dbf export: the chosen sessions into the --to target; progress and the outcome on
// notes. Fails (status 1) when a session could not be read, after exporting the rest.
int runExportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes);

}  // namespace clavix
