#pragma once

#include <iosfwd>
#include <optional>
#include <string>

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

}  // namespace clavix
