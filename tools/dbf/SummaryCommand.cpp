/*
 * Prints the summary pane's table as CSV without the viewer. It applies the filter only, with no
 * grouping, then sets the tracker's down column, across column and measure. It loads the folder
 * and activates the tracker last. The table is then written: a caption line, then one line per
 * row, each line ending in CR LF.
 */
#include "SummaryCommand.h"

#include <ostream>

#include "CsvField.h"
#include "DbfCommands.h"
#include "GridRequest.h"
#include "LogSession.h"
#include "SummaryTracker.h"
#include "ToolApplication.h"

namespace clavix {

void printSummary(const std::string& folder, const std::optional<std::string>& sessionFile,
                  const std::optional<std::string>& filterFile, const std::string& downCaption,
                  const std::optional<std::string>& acrossCaption, SummaryMeasure measure,
                  std::ostream& out, std::ostream& notes) {
    LogSession session;
    LogGridEngine& engine = session.engine();
    // The summary takes no grouping, so an empty caption list is passed; only the filter applies.
    applyGridRequest(engine, filterFile, {});
    SummaryTracker tracker(engine, session.tables().vtblBTN);
    tracker.setDownColumn(gridColumnOfCaption(downCaption));
    // An absent across caption, or the word "None", gives -1 without a caption lookup, so "None"
    // never reaches gridColumnOfCaption.
    tracker.setAcrossColumn(
        !acrossCaption || *acrossCaption == "None" ? -1 : gridColumnOfCaption(*acrossCaption));
    tracker.setMeasure(measure);
    openStoreFolder(session.selection(), folder, sessionFile, notes);
    tracker.setActive(true);

    const SummaryTable& table = tracker.table();
    out << csvField(columnCaption(table.downColumn));
    for (std::size_t column = 0; column < table.columnCount(); ++column) {
        out << ',' << csvField(table.columnText(column));
    }
    out << "\r\n";
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        out << csvField(table.rowText(row));
        for (std::size_t column = 0; column < table.columnCount(); ++column) {
            // Values are not passed through csvField; their text comes from summaryValueText for
            // the chosen measure.
            out << ',' << summaryValueText(table.value(row, column), measure).toStdString();
        }
        out << "\r\n";
    }
}

int runSummaryCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    // A name measureOfName does not recognize yields no value, and value_or below then falls back
    // to Presses.
    const std::optional<SummaryMeasure> measure = measureOfName(request.measure);
    runInApplication(ToolApplicationKind::Core, [&] {
        printSummary(request.folder, request.sessionFile, request.filterFile, request.downCaption,
                     request.acrossCaption, measure.value_or(SummaryMeasure::Presses), out, notes);
    });
    return 0;
}

}  // namespace clavix
