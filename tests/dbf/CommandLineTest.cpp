/*
 * Tests runDbfTool, the command-line entry that takes the argument list and two streams and
 * returns the exit status. runTool packs the status, standard output and notes into an Outcome, so
 * a whole expected result compares in one EXPECT_EQ, and wrongLine builds the shape of a usage
 * error. The fixture writes an employee table, session 11 with one record, session 12 with two,
 * and the empty folders EMPTY and OTHER; expectOutcomes runs a table of argument lines against
 * their outcomes. The tests cover malformed lines, how load picks its folder, session or set of
 * sessions, how errors are printed, help and version, and the grid commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "DbfTool.h"
#include "HeadOfficeFixture.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

struct Outcome {
    int exitCode = 0;
    std::string out;
    std::string notes;

    // The defaulted comparison checks all three fields, so no part of a result can differ
    // unnoticed.
    bool operator==(const Outcome&) const = default;
};

// Found by argument-dependent lookup for failure messages; PrintToString shows the strings with
// escapes, so control characters in the output stay visible.
void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << outcome.exitCode << " / " << ::testing::PrintToString(outcome.out) << " / "
        << ::testing::PrintToString(outcome.notes);
}

Outcome runTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream notes;
    const int exitCode = runDbfTool(args, out, notes);
    return {exitCode, out.str(), notes.str()};
}

// For example, wrongLine("No command given.") expects status 2, no standard output, and
// "clavix-dbf: No command given.\nTry 'clavix-dbf --help'.\n" as the notes.
Outcome wrongLine(const std::string& message) {
    return {2, "", "clavix-dbf: " + message + "\nTry 'clavix-dbf --help'.\n"};
}

// Looks the name up in commandTable, so a test can skip commands this build does not include.
bool offers(std::string_view command) {
    return std::any_of(commandTable().begin(), commandTable().end(),
                       [command](const CommandRow& row) { return row.name == command; });
}

class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        testing::writeEmployees(folder / "EMPLOYEE.DBF");
        testing::writeSession(folder / "BTN00011.DBF", {PressRecord{}});
        // Session 12 has the highest number, and the expectations below show that load without
        // --session summarises it.
        testing::writeSession(folder / "BTN00012.DBF", {PressRecord{}, PressRecord{}});
        std::filesystem::create_directory(folder / "EMPTY");
        std::filesystem::create_directory(folder / "OTHER");
    }

    // Each line is traced with its arguments joined by spaces before it is checked, so a failure
    // names the line that caused it.
    void expectOutcomes(const std::vector<std::pair<std::vector<std::string>, Outcome>>& lines) {
        for (const auto& [args, expected] : lines) {
            std::string line;
            for (const std::string& arg : args) {
                // Only a label for the trace: arguments are not quoted, so an empty argument shows
                // as an extra space.
                line += arg + " ";
            }
            SCOPED_TRACE(line);
            EXPECT_EQ(runTool(args), expected);
        }
    }

    TempFolder folder;
    // Declared after folder, so folder is already built when this initialiser reads its path.
    const std::string store = folder.path().string();
};

// Every wrong line gets one sentence that names the wrong word, and exit status 2.
TEST_F(CommandLineTest, aWrongLineIsNamedInOneSentence) {
    // "info --summary" reports the missing FILE instead of the option, and "--session --summary"
    // does not take the next option as the value; the escape-sequence case shows control bytes
    // printed as \xNN with upper-case hex.
    expectOutcomes({
        {{}, wrongLine("No command given.")},
        {{"frobnicate", store}, wrongLine("Unknown command \"frobnicate\".")},
        {{"\x1b]0;x\x07"}, wrongLine("Unknown command \"\\x1B]0;x\\x07\".")},
        {{"load"}, wrongLine("The command load needs a FOLDER.")},
        {{"info", "--summary"}, wrongLine("The command info needs a FILE.")},
        {{"load", store, "--colour", "red"},
         wrongLine("The command load has no option \"--colour\".")},
        {{"load", store, "--pdf", "x.pdf"}, wrongLine("The command load has no option \"--pdf\".")},
        {{"load", store, "--summary", "--summary"},
         wrongLine("The option \"--summary\" is given twice.")},
        {{"load", store, "--session", "11", "--session", "12"},
         wrongLine("The option \"--session\" is given twice.")},
        {{"load", store, "--session"},
         wrongLine("The option \"--session\" needs a value: SESSION.")},
        {{"load", store, "--session", "--summary"},
         wrongLine("The option \"--session\" needs a value: SESSION.")},
        {{"load", store, "again"},
         wrongLine("The command load takes one FOLDER; \"again\" is one too many.")},
        {{"dump", "A.DBF", "B.DBF"},
         wrongLine("The command dump takes one FILE; \"B.DBF\" is one too many.")},
    });
    // Shared start of the --sessions message; each case below adds the rejected word in quotes.
    const std::string sessions =
        "The option \"--sessions\" takes a session number N, a range N-M (N not above M) or "
        "all, not ";
    const std::string locations =
        "The option \"--locations\" takes location names separated by commas, or all, not ";
    // A reversed range, a word, an open range, a six-digit number and a leading dash are all
    // refused, as is a well-formed but impossible date such as 2026-02-30; --since later than
    // --until and --session mixed with any set option are also usage errors with status 2.
    expectOutcomes({
        {{"load", store, "--sessions", "9-3"}, wrongLine(sessions + "\"9-3\".")},
        {{"load", store, "--sessions", "x"}, wrongLine(sessions + "\"x\".")},
        {{"load", store, "--sessions", "3-"}, wrongLine(sessions + "\"3-\".")},
        {{"load", store, "--sessions", "123456"}, wrongLine(sessions + "\"123456\".")},
        {{"load", store, "--sessions", "-3"}, wrongLine(sessions + "\"-3\".")},
        {{"load", store, "--locations", "North,,South"},
         wrongLine(locations + "\"North,,South\".")},
        {{"load", store, "--locations", ""}, wrongLine(locations + "\"\".")},
        {{"load", store, "--since", "2026-02-30"},
         wrongLine("The option \"--since\" takes a date as YYYY-MM-DD, not \"2026-02-30\".")},
        {{"load", store, "--until", "11/12/2026"},
         wrongLine("The option \"--until\" takes a date as YYYY-MM-DD, not \"11/12/2026\".")},
        {{"load", store, "--until", "2026-12-01", "--since", "2026-12-02"},
         wrongLine("The date of \"--since\" is after the date of \"--until\".")},
        {{"load", store, "--sessions", "all", "--session", "11"},
         wrongLine("The option \"--session\" chooses one session; it does not go with "
                   "\"--locations\", \"--sessions\", \"--since\" or \"--until\".")},
        {{"dump", "A.DBF", "--sessions", "all"},
         wrongLine("The command dump has no option \"--sessions\".")},
    });
}

// A set of sessions: of the store FOLDER, or with --locations of a head office FOLDER's
// locations; what the set leaves out or skips is noted, and the rest loads.
TEST_F(CommandLineTest, loadTakesASetOfSessions) {
    const testing::HeadOffice office;
    const std::string root = office.root().path().string();
    // The location list names North twice and lists a closed folder that does not exist; the first
    // North listing wins, and each oddity becomes one note line while the load goes on.
    const std::string oddLocations =
        "\"North\" is listed more than once; its first listing, folder north\\, is used, not "
        "folder south\\\nClosed: the folder closed\\ does not exist\n";
    const std::string twiceNorth =
        "\"North\" is listed more than once; its first listing, folder north\\, is used, not "
        "folder south\\\n";
    // The skipped file's message has its line break written as a backslash and n, so each skipped
    // file takes one note line.
    const std::string damaged =
        "Skipped north\\BTN00103.DBF: '0.0' is not a valid timestamp\\nRecord 2 of "
        "north\\BTN00103.DBF, field BTN_DATE: \"20261332\"\n";
    // Sessions 11 and 12 together give 1 + 2 = 3 records; a set that matches nothing still exits 0
    // with a note, while an unknown location or --locations on a store folder exits 1.
    expectOutcomes({
        {{"load", store, "--sessions", "all", "--summary"},
         {0, "sessions 11 to 12 (2); 2026-12-11\n3 records\n", ""}},
        {{"load", store, "--sessions", "12", "--summary"},
         {0, "session 12; 2026-12-11\n2 records\n", ""}},
        {{"load", store, "--since", "2026-12-12", "--summary"},
         {0, "No sessions\n0 records\n", "No session of " + store + " is in the set\n"}},
        {{"load", root, "--locations", "all", "--summary"},
         {0,
          "Locations: North, South; sessions 9 to 105 (2); 2026-12-02 to 2026-12-03\n4 records\n",
          oddLocations}},
        {{"load", root, "--locations", "North", "--since", "2026-11-30", "--until", "2026-12-01",
          "--summary"},
         {0, "Location: North; sessions 102 to 103 (2); 2026-11-30 to 2026-12-01\n4 records\n",
          twiceNorth + damaged}},
        {{"load", root, "--locations", "Nowhere", "--summary"},
         {1, "", "The location list holds no location named \"Nowhere\"\n"}},
        {{"load", store, "--locations", "all", "--summary"},
         {1, "", "There is no location list here to choose locations from\n"}},
    });
}

// A folder that is not there is an error as at the viewer's start; one without sessions is
// only noted. --session takes a number, a file name in any letter case or a path.
TEST_F(CommandLineTest, loadFindsItsFolderAndSession) {
    // The same outcome is expected for each spelling of session 11 below.
    const Outcome eleven{0, "Session No. 11\n1 records\n", ""};
    // --session accepts a bare number, a zero-padded number, a lower-case file name, a full path
    // or a path through "..", but not a file of that name in another folder; an empty folder
    // prints two empty summary lines and only a note.
    expectOutcomes({
        {{"load", store, "--summary"}, {0, "Session No. 12\n2 records\n", ""}},
        {{"load", store + "/NOSUCH", "--summary"},
         {1, "", "Cannot open the folder \"" + store + "/NOSUCH\": it does not exist.\n"}},
        {{"load", store + "/BTN00011.DBF", "--summary"},
         {1, "", "Cannot open the folder \"" + store + "/BTN00011.DBF\": it is not a folder.\n"}},
        {{"load", store + "/EMPTY", "--summary"},
         {0, "\n\n", "No session files in " + store + "/EMPTY\n"}},
        {{"load", store, "--session", "11", "--summary"}, eleven},
        {{"load", store, "--session", "00011", "--summary"}, eleven},
        {{"load", store, "--session", "btn00011.dbf", "--summary"}, eleven},
        {{"load", store, "--summary", "--session", store + "/BTN00011.DBF"}, eleven},
        {{"load", store + "/", "--session", store + "/EMPTY/../BTN00011.DBF", "--summary"}, eleven},
        {{"load", store, "--session", "13", "--summary"},
         {1, "", "There is no session \"13\" in the folder \"" + store + "\".\n"}},
        {{"load", store, "--session", store + "/OTHER/BTN00011.DBF", "--summary"},
         {1, "",
          "The session \"" + store + "/OTHER/BTN00011.DBF\" is not in the folder \"" + store +
              "\".\n"}},
    });
}

// The data layer's messages keep line breaks for the viewer's boxes; on a terminal the
// message is one line, the last on standard error.
TEST_F(CommandLineTest, anErrorIsOneLineOnStandardError) {
    // info on a missing file exits 1 with nothing on standard output.
    const Outcome missing = runTool({"info", store + "/NOSUCH.DBF"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    // The data layer puts a \r between the sentence and the file name; the expected ". File: "
    // text shows the tool prints a space there, and no escape byte gets through.
    EXPECT_EQ(missing.notes.find_first_of("\r\x1b"), std::string::npos) << missing.notes;
    // Exactly one line break: the whole error is a single line.
    EXPECT_EQ(std::count(missing.notes.begin(), missing.notes.end(), '\n'), 1) << missing.notes;
    EXPECT_NE(missing.notes.find("exist. File: " + store + "/NOSUCH.DBF\n"), std::string::npos)
        << missing.notes;
}

TEST_F(CommandLineTest, helpAndVersionAnswerOnStandardOutput) {
    for (const char* word : {"--help", "-h"}) {
        const Outcome help = runTool({word});
        EXPECT_EQ(help.exitCode, 0);
        // rfind with position 0 tests that the usage text starts with this prefix.
        EXPECT_EQ(help.out.rfind("Usage:\n  clavix-dbf info FILE\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("clavix-dbf load FOLDER [--session SESSION] [--locations NAMES]\n"),
                  std::string::npos)
            << help.out;
        EXPECT_EQ(help.notes, "");
    }
    // -v is accepted, but --version is not; --help later on the line does not rescue it, because
    // the first word is taken as the command.
    EXPECT_EQ(runTool({"-v"}).exitCode, 0);
    EXPECT_EQ(runTool({"--version", "--help"}), wrongLine("Unknown command \"--version\"."));
}

// The commands that run the viewer's grid read the same table.
TEST_F(CommandLineTest, theGridCommandsCheckTheirLineAndOutputFirst) {
    // Each case below needs the grid commands, so the test is skipped where the command table has
    // no report.
    if (!offers("report")) {
        GTEST_SKIP() << "This build has no grid commands.";
    }
    std::ofstream(folder / "all.flt") << "clavix-filter 1\ngroup and\nend\n";
    const std::string missingFolder = store + "/NOSUCH";
    // report requires --pdf and refuses --png, --slot needs a number, and rows --describe prints
    // the filter's description and exits 0.
    expectOutcomes({
        {{"report", store}, wrongLine("The command report needs the option \"--pdf\".")},
        {{"report", store, "--pdf", "a.pdf", "--pdf", "b.pdf"},
         wrongLine("The option \"--pdf\" is given twice.")},
        {{"report", store, "--png", "a.png"},
         wrongLine("The command report has no option \"--png\".")},
        {{"activity", store, "--slot", "half"},
         wrongLine("The option \"--slot\" takes a number of minutes, not \"half\".")},
        {{"rows", store, "--group", "Station", "--group", "pos mode", "--describe"},
         {0, "<Filter is Empty>\n", ""}},
        // Nothing is built for an output that cannot be written: no page count first.
        {{"report", store, "--pdf", missingFolder + "/log.pdf"},
         {1, "",
          "Cannot save '" + missingFolder + "/log.pdf': the folder '" + missingFolder +
              "' does not exist\n"}},
        {{"report", store, "--pdf", store + "/EMPTY"},
         {1, "",
          "Cannot save '" + store + "/EMPTY': it is a folder, and only a file is ever replaced\n"}},
        {{"activity", store, "--png", missingFolder + "/a.png"},
         {1, "",
          "Cannot save '" + missingFolder + "/a.png': the folder '" + missingFolder +
              "' does not exist\n"}},
        // A caption is named with its control characters escaped, never sent raw.
        {{"activity", store, "--by", "Sta\x1b[2Jtion\nX"},
         {1, "", "There is no grid column with the caption \"Sta\\x1B[2Jtion\\nX\".\n"}},
    });
}

}  // namespace
}  // namespace clavix
