/*
 * Gathers the sessions an export covers and runs the export. exportSources completes the folder
 * with a trailing separator and checks that it is a folder. If ESTBCNFG.DBF is there, it reads the
 * location list, then chooses the set through exportChoice. Each member becomes a source named by
 * its location, or by the folder's own name for a store folder. runExportCommand passes the
 * sources to the opened target, reports the counts on notes, and fails at the end when any session
 * was skipped.
 */
#include "ExportCommand.h"

#include <filesystem>
#include <ostream>

#include "CommandPath.h"
#include "DbError.h"
#include "FileAccess.h"
#include "HostPath.h"
#include "LogTables.h"
#include "SessionSet.h"
#include "TargetName.h"

namespace clavix {

namespace {

bool isAbsoluteFolderText(std::string_view text) {
    // A leading separator, or a colon in second place, counts as complete. So "\\srv\\a" and "D:x"
    // stay as given, while "north\\" is joined to the head office folder.
    return (!text.empty() && isPathSeparator(text.front())) || (text.size() >= 2 && text[1] == ':');
}

// The location list of a head office folder, its folder texts (relative to the head office,
// where the viewer starts) made full; empty for a store folder.
std::vector<SetLocation> listedLocations(const std::string& folder) {
    std::vector<SetLocation> locations;
    // The list file is looked up ignoring letter case. Without it the folder is treated as a store
    // folder, and no location is listed.
    if (!resolveIgnoringCase(toHostPath(folder + "ESTBCNFG.DBF"))) {
        return locations;
    }
    LogTables tables;
    tables.dbTovan.setDataPath(folder);
    DiskTable& list = tables.tblESTBCNFG;
    const ClosesOnExit closer(list);
    list.Open();
    // An empty list also yields no locations, so the folder is then handled as a store folder too.
    if (list.IsEmpty()) {
        return locations;
    }
    WorkingTable& rows = tables.vtblESTBCNFG;
    rows.Open();
    rows.Assign(list);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const std::string locationFolder = rows.Fields(1).AsString();
        locations.push_back({rows.Fields(0).AsString(), isAbsoluteFolderText(locationFolder)
                                                            ? locationFolder
                                                            : folder + locationFolder});
    }
    return locations;
}

// A store's own folder has no location name: its folder's name keys its sessions.
std::string folderName(const std::string& folder) {
    std::filesystem::path path = toHostPath(folder).lexically_normal();
    // A trailing separator leaves an empty file name, so the parent is used: "C:/stores/north/"
    // gives "north".
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    return utf8Text(path.filename());
}

}  // namespace

SetChoice exportChoice(const DbfRequest& request, bool headOffice) {
    // Default locations are all of them for a head office and the current one for a store. Default
    // sessions are all of them, and the dates narrow either default.
    SetChoice choice{
        request.locations.value_or(LocationChoice{
            headOffice ? LocationChoice::Kind::All : LocationChoice::Kind::Current, {}}),
        request.sessions.value_or(SessionChoice::all())};
    choice.sessions.since = request.since;
    choice.sessions.until = request.until;
    return choice;
}

std::vector<ExportSource> exportSources(const DbfRequest& request, std::ostream& notes) {
    std::string folder = fullCommandPath(request.folder);
    if (folder.empty() || !isPathSeparator(folder.back())) {
        folder += '/';
    }
    std::error_code error;
    const std::filesystem::path host = toHostPath(folder);
    if (!std::filesystem::is_directory(resolveIgnoringCase(host).value_or(host), error)) {
        const std::string shown = escapedControls(request.folder);
        throw DbError("Cannot open the folder \"" + shown + "\": it is not a folder.");
    }
    const SetSource source{listedLocations(folder), folder, {}};
    const SessionSet set =
        chooseSessionSet(source, exportChoice(request, !source.locations.empty()));
    for (const std::string& note : set.notes) {
        notes << escapedControls(note) << '\n';
    }
    // Only a store folder needs a name of its own; head office members carry their location names.
    const std::string storeName = source.locations.empty() ? folderName(folder) : std::string();
    std::vector<ExportSource> sources;
    sources.reserve(set.members.size());
    for (const SetMember& member : set.members) {
        sources.push_back({member.locationName.empty() ? storeName : member.locationName,
                           member.locationFolder, member.fileName, member.number});
    }
    return sources;
}

int runExportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    const std::vector<ExportSource> sources = exportSources(request, notes);
    const std::unique_ptr<ExportTarget> target =
        openTarget(request.exportTarget, request.dryRun, out);
    const ExportOutcome outcome = exportSessions(sources, *target, request.dryRun, out, notes);
    notes << (request.dryRun ? "Would export " : "Exported ") << outcome.exported << " sessions ("
          << outcome.rows << " rows) into " << target->description() << "; " << outcome.unchanged
          << " unchanged.\n";
    // The summary line is written first, so the counts appear even when skipped sessions make the
    // command fail.
    if (outcome.skipped > 0) {
        throw DbError(std::to_string(outcome.skipped) +
                      (outcome.skipped == 1 ? " session" : " sessions") +
                      " could not be read and " + (outcome.skipped == 1 ? "was" : "were") +
                      " skipped; the others were " + (request.dryRun ? "listed." : "exported."));
    }
    return 0;
}

}  // namespace clavix
