#include "RowsCommand.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "CommandPath.h"
#include "DbError.h"
#include "FilterFile.h"
#include "GridColumns.h"
#include "LogGridEngine.h"
#include "LogTables.h"
#include "SessionFiles.h"

namespace clavix {

namespace {

int columnOfCaption(const std::string& caption) {
    for (std::size_t i = 0; i < gridColumns.size(); ++i) {
        if (gridColumns[i].caption == caption) {
            return static_cast<int>(i);
        }
    }
    throw std::invalid_argument("There is no grid column with the caption \"" + caption + "\"");
}

void loadSession(LogTables& tables, const RowsRequest& request) {
    const std::string& folder = request.folder;
    const std::string fullFolder = fullCommandPath(folder);
    const bool separated =
        !fullFolder.empty() && (fullFolder.back() == '/' || fullFolder.back() == '\\');
    const std::string locationFolder = separated ? fullFolder : fullFolder + "/";
    std::vector<SessionEntry> entries;
    listSessions(locationFolder,
                 [&entries](const SessionEntry& entry) { entries.push_back(entry); });
    if (entries.empty() && request.sessionFile) {
        throw DbError(*request.sessionFile + " is not a session file listed in " + folder);
    }
    tables.dbTovan.setDataPath(locationFolder);
    tables.copyEmployees();
    if (entries.empty()) {
        return;
    }
    auto chosen = entries.end() - 1;
    if (request.sessionFile) {
        chosen = std::find_if(entries.begin(), entries.end(), [&](const SessionEntry& entry) {
            return entry.fileName == *request.sessionFile;
        });
        if (chosen == entries.end()) {
            throw DbError(*request.sessionFile + " is not a session file listed in " + folder);
        }
    }
    tables.copySession(chosen->fileName);
}

}  // namespace

void printRows(const RowsRequest& request, std::ostream& out) {
    // Read first: a bad filter file or caption is reported before any loading.
    std::optional<FilterGroup> filter;
    if (request.filterFile) {
        filter = loadFilterFile(*request.filterFile);
    }
    std::vector<int> grouping;
    for (const std::string& caption : request.groupCaptions) {
        grouping.push_back(columnOfCaption(caption));
    }

    LogTables tables;
    LogGridEngine engine(tables.vtblBTN);
    if (filter) {
        engine.setFilter(std::move(*filter));
    }
    engine.setGrouping(grouping);
    if (request.describeOnly) {
        out << engine.filterDescription().toStdString() << '\n';
        return;
    }
    loadSession(tables, request);
    if (request.expandAll) {
        engine.setAllExpanded(true);
    }
    std::vector<int> header;
    for (int column = 0; column < static_cast<int>(gridColumns.size()); ++column) {
        if (std::find(grouping.begin(), grouping.end(), column) == grouping.end()) {
            header.push_back(column);
        }
    }
    std::vector<RowRange> all;
    if (engine.visibleRowCount() > 0) {
        all.push_back({0, engine.visibleRowCount() - 1});
    }
    out << engine.clipboardText(header, std::move(all)).toStdString() << "\r\n";
}

}  // namespace clavix
