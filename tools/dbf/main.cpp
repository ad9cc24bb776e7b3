/*
 * Parses the clavix-dbf command line and runs one command. info, dump and load are always built;
 * report and activity exist only with CLAVIX_DBF_REPORT, and rows and summary only with
 * CLAVIX_DBF_ROWS. Command words and options are matched exactly, and anything unrecognized prints
 * the usage to standard error with status 2. An exception from a command is caught in main, which
 * prints its message as the last line of standard error and returns 1.
 */
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ClavixVersion.h"
#include "DbfCommands.h"
#ifdef CLAVIX_DBF_REPORT
#include "ActivityCommand.h"
#include "ReportCommand.h"
#endif
#ifdef CLAVIX_DBF_ROWS
#include <QCoreApplication>

#include "RowsCommand.h"
#include "SummaryCommand.h"
#endif

namespace {

// The usage text is one literal joined at compile time; its conditional lines follow the same
// macros as the dispatch in run, so only the commands of this build are listed.
constexpr const char* kUsage =
    "Usage:\n"
    "  clavix-dbf info FILE       header and field descriptors of a DBF file\n"
    "  clavix-dbf dump FILE       every record, tab-separated, one line per record\n"
    "  clavix-dbf load FOLDER [--session FILE] [--summary]\n"
    "                             the viewer's load of a store folder: its last session\n"
    "                             (or FILE) with employee and POS mode names resolved\n"
#ifdef CLAVIX_DBF_REPORT
    "  clavix-dbf report FOLDER [--session FILE] [--filter FILTER] [--group CAPTION]...\n"
    "                    --pdf OUT.pdf\n"
    "                             the viewer's printed report of that load as a PDF,\n"
    "                             filtered by a filter file and grouped by the grid\n"
    "                             columns captioned CAPTION\n"
    "  clavix-dbf activity FOLDER [--session FILE] [--filter FILTER] [--slot MIN]\n"
    "                      [--by CAPTION] [--png OUT.png]\n"
    "                             the viewer's activity chart as CSV: presses per time slot\n"
    "                             (5, 15, 30 or 60 minutes), split by the grid column\n"
    "                             captioned CAPTION; --png also draws the chart\n"
#endif
#ifdef CLAVIX_DBF_ROWS
    "  clavix-dbf rows FOLDER [--session FILE] [--filter FILTER] [--group CAPTION]...\n"
    "                  [--expand-all] [--describe]\n"
    "                             what the viewer's Ctrl+A, Ctrl+C would copy with a filter\n"
    "                             file and a grouping applied; --describe prints the filter\n"
    "                             description alone\n"
    "  clavix-dbf summary FOLDER [--session FILE] [--filter FILTER] --down CAPTION\n"
    "                     [--across CAPTION] [--measure presses|orders|transactions|\n"
    "                     per-100-orders]\n"
    "                             the viewer's summary as CSV: the filtered rows counted\n"
    "                             by the grid columns captioned CAPTION down and across\n"
#endif
    "  clavix-dbf --help | --version\n"
    "\n"
    "Exit status: 0 done, 1 failed (the error is the last line on standard error),\n"
    "2 wrong command line. See clavix-dbf(1).\n";

// Every command-line mistake ends here: usage on standard error and status 2, kept apart from
// status 1, which means a failure.
int usageError() {
    std::cerr << kUsage;
    return 2;
}

#ifdef CLAVIX_DBF_ROWS
// run has already checked for at least the command word and a folder, so args[1] exists.
int runRows(const std::vector<std::string>& args) {
    clavix::RowsRequest request{.folder = args[1]};
    for (std::size_t i = 2; i < args.size(); ++i) {
        // An option that takes a value but comes last has none and falls through to the usage
        // error; for example, "rows F --filter" returns 2.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--session" && hasValue) {
            request.sessionFile = args[++i];
        } else if (args[i] == "--filter" && hasValue) {
            request.filterFile = args[++i];
        } else if (args[i] == "--group" && hasValue) {
            request.groupCaptions.push_back(args[++i]);
        } else if (args[i] == "--expand-all") {
            request.expandAll = true;
        } else if (args[i] == "--describe") {
            request.describeOnly = true;
        } else {
            return usageError();
        }
    }
    // The viewer's session watches files for follow mode, which needs an application.
    int argc = 1;
    char name[] = "clavix-dbf";
    char* argv[] = {name, nullptr};
    // The application is needed only while printRows runs, and it is destroyed when runRows
    // returns.
    const QCoreApplication application(argc, argv);
    clavix::printRows(request, std::cout, std::cerr);
    return 0;
}
#endif

// Commands are matched by their word and argument count; --help and --version count only when they
// are the single argument.
int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-v")) {
        std::cout << "clavix-dbf " << clavix::kVersion << '\n';
        return 0;
    }
    // info and dump take exactly one file; any extra word fails the size test and ends in the
    // usage error.
    if (args.size() == 2 && args[0] == "info") {
        clavix::printInfo(args[1], std::cout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        clavix::printDump(args[1], std::cout);
        return 0;
    }
    if (args.size() >= 2 && args[0] == "load") {
        std::optional<std::string> session;
        bool summary = false;
        // load's options may come in any order; a repeated --session keeps the last value.
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--summary") {
                summary = true;
            } else if (args[i] == "--session" && i + 1 < args.size()) {
                session = args[++i];
            } else {
                return usageError();
            }
        }
        clavix::printLoad(args[1], session, summary, std::cout, std::cerr);
        return 0;
    }
#ifdef CLAVIX_DBF_REPORT
    // report and activity do their own parsing, which yields no request for a bad line, and that
    // gives the usage error.
    if (!args.empty() && args[0] == "report") {
        const auto request = clavix::parseReportRequest(args);
        return request ? clavix::runReportCommand(*request) : usageError();
    }
    if (!args.empty() && args[0] == "activity") {
        const auto request = clavix::parseActivityRequest(args);
        return request ? clavix::runActivityCommand(*request) : usageError();
    }
#endif
#ifdef CLAVIX_DBF_ROWS
    // rows, unlike summary, needs a folder after the word before its parser runs; a bare "rows"
    // falls to the usage error.
    if (args.size() >= 2 && args[0] == "rows") {
        return runRows(args);
    }
    if (!args.empty() && args[0] == "summary") {
        return clavix::runSummaryCommand(args, usageError);
    }
#endif
    return usageError();
}

}  // namespace

int main(int argc, char** argv) {
    // Unsyncing the C++ streams from C stdio lets them buffer on their own.
    std::ios::sync_with_stdio(false);
    // argv[0], the program name, is left out, so args[0] is the command word.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (const std::exception& error) {
        // Standard output is flushed first, so output already produced goes out before the error
        // message.
        std::cout.flush();
        std::cerr << error.what() << '\n';
        return 1;
    }
}
