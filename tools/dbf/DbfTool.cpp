/*
 * Holds the command table and the tool's entry point. runDbfTool parses the arguments against the
 * table. It answers help, version and command line errors itself, and otherwise calls the chosen
 * row's run with the parsed request. An exception from a command is caught there: out is flushed
 * first, so what was written stays ahead of the error, and the message is folded into one line on
 * notes with status 1. The rows, report, activity and summary rows exist only when CLAVIX_DBF_QT
 * is defined.
 */
#include "DbfTool.h"

#include <algorithm>
#include <exception>
#include <ostream>

#include "ClavixVersion.h"
#include "DbfCommands.h"
#include "FileAccess.h"
#ifdef CLAVIX_DBF_QT
#include "ActivityCommand.h"
#include "ReportCommand.h"
#include "RowsCommand.h"
#include "SummaryCommand.h"
#endif

namespace clavix {

namespace {

// The last line of standard error holds the whole message: the line breaks the data layer's
// messages keep for the viewer's boxes (a bare CR among them, which a terminal would write the
// second half over the first with) part its sentences here, and what else is a control
// character is escaped.
std::string messageLine(std::string_view message) {
    // Splits at every CR and LF and joins the non-empty parts. A part follows ". " unless the line
    // so far ends in a full stop, !, ? or colon, in which case it follows a single space. For
    // example, "Bad header\r\nUnable to open table: x" becomes "Bad header. Unable to open table:
    // x".
    std::string line;
    std::size_t start = 0;
    // The condition start <= size lets the text after the last break be taken. With no break left,
    // end is clamped to the size, and start then passes it, which ends the loop.
    while (start <= message.size()) {
        const std::size_t end = std::min(message.find_first_of("\r\n", start), message.size());
        const std::string_view part = message.substr(start, end - start);
        if (!part.empty()) {
            if (!line.empty()) {
                line += std::string_view(".!?:").find(line.back()) == std::string_view::npos ? ". "
                                                                                             : " ";
            }
            line += escapedControls(part);
        }
        start = end + 1;
    }
    return line;
}

}  // namespace

const std::vector<CommandRow>& commandTable() {
    // Built once on the first call and kept for the rest of the run.
    static const std::vector<CommandRow> table = {
        {.name = "info",
         .operand = "FILE",
         .help = "header and field descriptors of a DBF file",
         .run =
             [](const DbfRequest& request, std::ostream& out, std::ostream&) {
                 printInfo(request.file, out);
                 return 0;
             }},
        {.name = "dump",
         .operand = "FILE",
         .help = "every record, tab-separated, one line per record",
         .run =
             [](const DbfRequest& request, std::ostream& out, std::ostream&) {
                 printDump(request.file, out);
                 return 0;
             }},
        {.name = "load",
         .operand = "FOLDER",
         .options = {"--session", "--locations", "--sessions", "--since", "--until", "--summary"},
         .help = "the viewer's load of a store folder, with employee and POS mode names",
         .run =
             [](const DbfRequest& request, std::ostream& out, std::ostream& notes) {
                 printLoad(request, out, notes);
                 return 0;
             }},
#ifdef CLAVIX_DBF_QT
        {.name = "rows",
         .operand = "FOLDER",
         .options = {"--session", "--locations", "--sessions", "--since", "--until", "--filter",
                     "--group", "--expand-all", "--describe"},
         .help = "what the viewer's Ctrl+A, Ctrl+C would copy, filtered and grouped",
         .run = runRowsCommand},
        {.name = "report",
         .operand = "FOLDER",
         .options = {"--session", "--locations", "--sessions", "--since", "--until", "--filter",
                     "--group", "--pdf"},
         .required = {"--pdf"},
         .help = "the viewer's printed report of that load as a PDF",
         .run = runReportCommand},
        {.name = "activity",
         .operand = "FOLDER",
         .options = {"--session", "--locations", "--sessions", "--since", "--until", "--filter",
                     "--slot", "--by", "--png"},
         .help = "the activity chart as CSV: presses per time slot and key",
         .run = runActivityCommand},
        {.name = "summary",
         .operand = "FOLDER",
         .options = {"--session", "--filter", "--down", "--across", "--measure"},
         .required = {"--down"},
         .help = "the summary pane as CSV: the filtered rows counted by two columns",
         .run = runSummaryCommand},
#endif
    };
    return table;
}

int runDbfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& notes) {
    const ParsedCommandLine parsed = parseCommandLine(commandTable(), args);
    switch (parsed.action) {
        case ParsedCommandLine::Action::ShowHelp:
            out << usageText(commandTable());
            return 0;
        case ParsedCommandLine::Action::ShowVersion:
            out << "clavix-dbf " << kVersion << '\n';
            return 0;
        case ParsedCommandLine::Action::Fail:
            notes << "clavix-dbf: " << parsed.error << "\nTry 'clavix-dbf --help'.\n";
            // Status 2 keeps a wrong command line apart from status 1, a command that failed.
            return 2;
        case ParsedCommandLine::Action::Run:
            break;
    }
    try {
        return parsed.command->run(parsed.request, out, notes);
    } catch (const std::exception& error) {
        // Flushing out first puts the output written before the failure ahead of the message.
        out.flush();
        notes << messageLine(error.what()) << '\n';
        return 1;
    }
}

}  // namespace clavix
