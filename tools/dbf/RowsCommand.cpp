#include "RowsCommand.h"

#include <algorithm>
#include <ostream>

#include "DbfCommands.h"
#include "GridColumns.h"
#include "GridRequest.h"
#include "LogSession.h"
#include "ToolApplication.h"

namespace clavix {

void printRows(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, request.filterFile, request.groupCaptions);
    if (request.describeOnly) {
        out << engine.filterDescription().toStdString() << '\n';
        return;
    }
    openStoreFolder(session.selection(), request.folder, request.sessionFile, notes);
    if (request.expandAll) {
        engine.setAllExpanded(true);
    }
    std::vector<int> header;
    for (int column = 0; column < static_cast<int>(gridColumns.size()); ++column) {
        if (std::find(engine.grouping().begin(), engine.grouping().end(), column) ==
            engine.grouping().end()) {
            header.push_back(column);
        }
    }
    std::vector<RowRange> all;
    if (engine.visibleRowCount() > 0) {
        all.push_back({0, engine.visibleRowCount() - 1});
    }
    out << engine.clipboardText(header, std::move(all)).toStdString();
}

int runRowsCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    runInApplication(ToolApplicationKind::Core, [&] { printRows(request, out, notes); });
    return 0;
}

}  // namespace clavix
