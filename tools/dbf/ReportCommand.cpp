#include "ReportCommand.h"

#include <QGuiApplication>
#include <algorithm>
#include <iostream>
#include <iterator>

#include "CommandPath.h"
#include "DbError.h"
#include "GridColumns.h"
#include "LogGridEngine.h"
#include "LogReport.h"
#include "LogTables.h"
#include "PdfExport.h"
#include "PrintCopy.h"
#include "SessionFiles.h"

namespace clavix {

namespace {

bool endsWithSeparator(const std::string& folder) {
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

// The viewer's load: the employees, then the last session listed or the one asked for.
void loadSession(LogTables& tables, const std::string& folder,
                 const std::optional<std::string>& sessionFile) {
    const std::string fullFolder = fullCommandPath(folder);
    const std::string locationFolder =
        endsWithSeparator(fullFolder) ? fullFolder : fullFolder + "/";
    std::vector<SessionEntry> entries;
    listSessions(locationFolder,
                 [&entries](const SessionEntry& entry) { entries.push_back(entry); });
    std::string fileName;
    if (sessionFile) {
        if (std::none_of(entries.begin(), entries.end(), [&](const SessionEntry& entry) {
                return entry.fileName == *sessionFile;
            })) {
            throw DbError(*sessionFile + " is not a session file listed in " + folder);
        }
        fileName = *sessionFile;
    } else if (!entries.empty()) {
        fileName = entries.back().fileName;
    } else {
        throw DbError("No session files in " + folder);
    }
    tables.dbTovan.setDataPath(locationFolder);
    tables.copyEmployees();
    tables.copySession(fileName);
}

std::vector<int> groupColumns(const std::vector<std::string>& captions) {
    std::vector<int> columns;
    for (const std::string& caption : captions) {
        const auto found =
            std::find_if(gridColumns.begin(), gridColumns.end(),
                         [&](const GridColumn& column) { return column.caption == caption; });
        if (found == gridColumns.end()) {
            throw std::invalid_argument("No grid column is captioned '" + caption + "'");
        }
        columns.push_back(static_cast<int>(std::distance(gridColumns.begin(), found)));
    }
    return columns;
}

}  // namespace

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
    LogTables tables;
    loadSession(tables, request.folder, request.sessionFile);
    LogGridEngine engine(tables.vtblBTN);
    engine.setGrouping(groupColumns(request.groupCaptions));
    engine.setAllExpanded(true);

    LogReport repBTNLog(tables.vtblPrint);
    repBTNLog.FindObject(u"memoFilter")->text = engine.filterDescription();
    tables.vtblPrint.Clear();
    tables.vtblPrint.Open();
    appendVisibleDataRows(engine, tables.vtblPrint);
    repBTNLog.prepare();

    const BuiltReport& pages = repBTNLog.preparedPages();
    out << pages.pageCount() << (pages.pageCount() == 1 ? " page\n" : " pages\n");
    if (pages.isEmpty()) {
        notes << "No rows to print; no PDF written\n";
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
