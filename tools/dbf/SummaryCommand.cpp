#include "SummaryCommand.h"

#include <QCoreApplication>
#include <iostream>

#include "DbfCommands.h"
#include "GridRequest.h"
#include "LogSession.h"
#include "SummaryTracker.h"

namespace clavix {

namespace {

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string csvField(const QString& text) {
    std::string utf8 = text.toStdString();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        return utf8;
    }
    std::string quoted = "\"";
    for (const char c : utf8) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace

void printSummary(const std::string& folder, const std::optional<std::string>& sessionFile,
                  const std::optional<std::string>& filterFile, const std::string& downCaption,
                  const std::optional<std::string>& acrossCaption, SummaryMeasure measure,
                  std::ostream& out, std::ostream& notes) {
    LogSession session;
    LogGridEngine& engine = session.engine();
    applyGridRequest(engine, filterFile, {});
    SummaryTracker tracker(engine, session.tables().vtblBTN);
    tracker.setDownColumn(gridColumnOfCaption(downCaption));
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
            out << ',' << summaryValueText(table.value(row, column), measure).toStdString();
        }
        out << "\r\n";
    }
}

int runSummaryCommand(const std::vector<std::string>& args, int (*usageError)()) {
    if (args.size() < 2 || args[0] != "summary") {
        return usageError();
    }
    std::optional<std::string> sessionFile;
    std::optional<std::string> filterFile;
    std::optional<std::string> down;
    std::optional<std::string> across;
    std::optional<SummaryMeasure> measure = SummaryMeasure::Presses;
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--session") {
            sessionFile = value;
        } else if (option == "--filter") {
            filterFile = value;
        } else if (option == "--down") {
            down = value;
        } else if (option == "--across") {
            across = value;
        } else if (option == "--measure") {
            measure = measureOfName(value);
        } else {
            return usageError();
        }
    }
    if (args.size() % 2 != 0 || !down || !measure) {
        return usageError();
    }
    // The viewer's session watches files for follow mode, which needs an application.
    int argc = 1;
    char name[] = "clavix-dbf";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    printSummary(args[1], sessionFile, filterFile, *down, across, *measure, std::cout, std::cerr);
    return 0;
}

}  // namespace clavix
