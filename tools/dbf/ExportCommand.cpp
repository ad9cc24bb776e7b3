#include "ExportCommand.h"

#include <filesystem>
#include <ostream>

#include "CommandPath.h"
#include "DbError.h"
#include "FileAccess.h"
#include "HostPath.h"
#include "LogTables.h"
#include "SessionFiles.h"
#include "TargetName.h"

namespace clavix {

namespace {

struct ExportLocation {
    std::string name;
    std::string folder;
};

bool isAbsoluteFolderText(std::string_view text) {
    return (!text.empty() && isPathSeparator(text.front())) || (text.size() >= 2 && text[1] == ':');
}

// The locations of a head office folder, their folders read from it; a store folder is one
// location, named as its folder is.
std::vector<ExportLocation> exportLocations(const std::string& folder) {
    LogTables tables;
    tables.dbTovan.setDataPath(folder);
    if (resolveIgnoringCase(toHostPath(folder + "ESTBCNFG.DBF"))) {
        DiskTable& list = tables.tblESTBCNFG;
        const ClosesOnExit closer(list);
        list.Open();
        if (!list.IsEmpty()) {
            WorkingTable& rows = tables.vtblESTBCNFG;
            rows.Open();
            rows.Assign(list);
            std::vector<ExportLocation> locations;
            for (rows.First(); !rows.Eof(); rows.Next()) {
                const std::string locationFolder = rows.Fields(1).AsString();
                locations.push_back({rows.Fields(0).AsString(), isAbsoluteFolderText(locationFolder)
                                                                    ? locationFolder
                                                                    : folder + locationFolder});
            }
            return locations;
        }
    }
    std::filesystem::path path = toHostPath(folder).lexically_normal();
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    return {{utf8Text(path.filename()), folder}};
}

}  // namespace

std::vector<ExportSource> exportSources(const DbfRequest& request) {
    std::string folder = fullCommandPath(request.folder);
    if (folder.empty() || !isPathSeparator(folder.back())) {
        folder += '/';
    }
    std::error_code error;
    const std::filesystem::path host = toHostPath(folder);
    if (!std::filesystem::is_directory(resolveIgnoringCase(host).value_or(host), error)) {
        throw DbError("Cannot open the folder \"" + escapedControls(request.folder) +
                      "\": it is not a folder.");
    }
    std::vector<ExportSource> sources;
    for (const ExportLocation& location : exportLocations(folder)) {
        std::string locationFolder = location.folder;
        if (!locationFolder.empty() && !isPathSeparator(locationFolder.back())) {
            locationFolder += '/';
        }
        listSessions(locationFolder, [&](const SessionEntry& entry) {
            sources.push_back(
                {location.name, locationFolder, entry.fileName, sessionNumber(entry.fileName)});
        });
    }
    return sources;
}

int runExportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    const std::vector<ExportSource> sources = exportSources(request);
    const std::unique_ptr<ExportTarget> target =
        openTarget(request.exportTarget, request.dryRun, out);
    const ExportOutcome outcome = exportSessions(sources, *target, request.dryRun, out, notes);
    notes << (request.dryRun ? "Would export " : "Exported ") << outcome.exported << " sessions ("
          << outcome.rows << " rows) into " << target->description() << "; " << outcome.unchanged
          << " unchanged.\n";
    if (outcome.skipped > 0) {
        throw DbError(std::to_string(outcome.skipped) +
                      (outcome.skipped == 1 ? " session" : " sessions") +
                      " could not be read and " + (outcome.skipped == 1 ? "was" : "were") +
                      " skipped; the others were " + (request.dryRun ? "listed." : "exported."));
    }
    return 0;
}

}  // namespace clavix
