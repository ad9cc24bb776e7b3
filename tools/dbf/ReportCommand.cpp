/*
 * Runs the report command: check the PDF target, load the session with the filter and grouping
 * applied, fill the print table, build the pages, and write them as a PDF.
 */
#include "ReportCommand.h"

#include <QDir>
#include <QGuiApplication>
#include <ostream>

#include "CommandPath.h"
#include "DbfCommands.h"
#include "GridRequest.h"
#include "LogReport.h"
#include "LogSession.h"
#include "OutputCheck.h"
#include "PdfExport.h"
#include "ToolApplication.h"

namespace clavix {

void printReport(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    // The target is checked before any loading, so a bad --pdf fails early; an absent --pdf is
    // checked as an empty name.
    checkOutputFile(request.outputFile.value_or(std::string()));
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, request.filterFile, request.groupCaptions);
    openRequest(session.selection(), request, notes);
    // Every group is opened so that all rows that pass the filter are visible when the print table
    // is filled.
    engine.setAllExpanded(true);

    LogReport repBTNLog(session.tables().vtblPrint);
    // Outside the viewer there is no location name: the store folder's name stands in.
    session.prepareReport(repBTNLog,
                          {QDir(QString::fromStdString(fullCommandPath(request.folder))).dirName(),
                           QString::fromStdString(session.selection().chosenSessionNumber())});
    repBTNLog.prepare();

    const BuiltReport& pages = repBTNLog.preparedPages();
    // For example, a count of 1 prints "1 page", and a count of 0 or 3 prints "pages".
    out << pages.pageCount() << (pages.pageCount() == 1 ? " page\n" : " pages\n");
    if (pages.isEmpty()) {
        // A folder without sessions has been noted already; otherwise say why, as the preview does.
        if (!session.selection().sessions().empty()) {
            notes << repBTNLog.nothingToPrint().toStdString() << "; no PDF written\n";
        } else {
            notes << "No rows to print; no PDF written\n";
        }
        return;
    }
    exportPdf(pages, QString::fromStdString(request.outputFile.value_or(std::string())));
}

// Always returns 0; a failure leaves printReport as an exception, since runInApplication calls the
// work directly.
int runReportCommand(const DbfRequest& request, std::ostream& out, std::ostream& notes) {
    runInApplication(ToolApplicationKind::Gui, [&] { printReport(request, out, notes); });
    return 0;
}

}  // namespace clavix
