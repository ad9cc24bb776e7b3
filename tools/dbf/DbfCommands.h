#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "DbfRequest.h"
#include "SessionSelection.h"
#include "SessionSet.h"

namespace clavix {

class SessionSelection;

// The support tool's commands. Each writes its result to out and fails with an exception
// whose message is the error to report; what was written before the failure stays written.

// Header facts and field descriptors of one DBF file.
void printInfo(const std::string& fileName, std::ostream& out);

// Every field of every record, in file order, deleted records included.
void printDump(const std::string& fileName, std::ostream& out);

// The viewer's load of a store folder (see SessionSelection::openFolder), shared by load, rows
// and report: a folder without any session is noted, and nothing is loaded from it.
void openStoreFolder(SessionSelection& selection, const std::string& folder,
                     const std::optional<std::string>& sessionFile, std::ostream& notes);

// The viewer's load of a folder: its session files listed as the viewer lists them, the last
// one (or sessionFile) loaded with the employee names resolved; prints the loaded rows, or
// with summary only the two status bar texts.
void printLoad(const std::string& folder, const std::optional<std::string>& sessionFile,
               bool summary, std::ostream& out, std::ostream& notes);

// load with a request: printLoad above, or, when the request asks for a set, the set's rows
// (every field, LOCATION and SESSION_NO after the twelve), or with summary the set's
// description and its record count.
void printLoad(const DbfRequest& request, std::ostream& out, std::ostream& notes);

// What load, rows, report and activity load: the session of openStoreFolder, or the whole set
// the request asks for (see RequestedSet).
void openRequest(SessionSelection& selection, const DbfRequest& request, std::ostream& notes);

// The set of sessions a request asks for, chosen as the viewer chooses one: with --locations
// from FOLDER's location list, FOLDER being the working directory while the object lives (as
// the head office's folder is the viewer's), else among the sessions of the store FOLDER.
// Without --sessions, --since or --until it is the newest session of each location; with only
// dates, every session within them. The set's notes are written to notes.
class RequestedSet {
public:
    RequestedSet(SessionSelection& selection, const DbfRequest& request, std::ostream& notes);
    ~RequestedSet();
    RequestedSet(const RequestedSet&) = delete;
    RequestedSet& operator=(const RequestedSet&) = delete;

    const SessionSet& set() const { return set_; }
    // Loads the set, or the set of one of its members, into the selection's vtblBTN; the
    // files skipped are noted.
    void load(std::ostream& notes);
    // One member as a set of its own: read (on any thread; nothing of the selection is
    // touched), then shown in the selection.
    SessionSetLoad readMember(std::size_t index) const;
    void showMember(std::size_t index, SessionSetLoad read, std::ostream& notes);

private:
    SessionSet memberSet(std::size_t index) const;
    void noteSkipped(const SessionSelection::SetLoadResult& result, std::ostream& notes) const;

    SessionSelection& selection_;
    std::optional<std::filesystem::path> previousDirectory_;
    SetChoice choice_;
    SessionSet set_;
};

}  // namespace clavix
