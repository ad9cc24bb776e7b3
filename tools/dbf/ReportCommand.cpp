#include "ReportCommand.h"

#include <QDir>
#include <QGuiApplication>
#include <iostream>

#include "CommandPath.h"
#include "DbfCommands.h"
#include "GridRequest.h"
#include "LogReport.h"
#include "LogSession.h"
#include "PdfExport.h"

namespace clavix {

std::optional<ReportRequest> parseReportRequest(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0] != "report") {
        return std::nullopt;
    }
    ReportRequest request;
    request.folder = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (i + 1 == args.size()) {
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (args[i - 1] == "--session") {
            request.sessionFile = value;
        } else if (args[i - 1] == "--filter") {
            request.filterFile = value;
        } else if (args[i - 1] == "--group") {
            request.groupCaptions.push_back(value);
        } else if (args[i - 1] == "--pdf") {
            request.pdfFile = value;
        } else {
            return std::nullopt;
        }
    }
    if (request.pdfFile.empty()) {
        return std::nullopt;
    }
    return request;
}

void printReport(const ReportRequest& request, std::ostream& out, std::ostream& notes) {
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, request.filterFile, request.groupCaptions);
    openStoreFolder(session.selection(), request.folder, request.sessionFile, notes);
    engine.setAllExpanded(true);

    LogReport repBTNLog(session.tables().vtblPrint);
    // Outside the viewer there is no location name: the store folder's name stands in.
    session.prepareReport(repBTNLog,
                          {QDir(QString::fromStdString(fullCommandPath(request.folder))).dirName(),
                           QString::fromStdString(session.selection().chosenSessionNumber())});
    repBTNLog.prepare();

    const BuiltReport& pages = repBTNLog.preparedPages();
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
    exportPdf(pages, QString::fromStdString(request.pdfFile));
}

int runReportCommand(const ReportRequest& request) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char name[] = "clavix-dbf";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    printReport(request, std::cout, std::cerr);
    return 0;
}

}  // namespace clavix
