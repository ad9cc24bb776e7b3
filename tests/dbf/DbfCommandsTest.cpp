/*
 * Tests the tool's data commands directly: the dump cell and line format, printDump and printInfo
 * on one table, printLoad on a session folder, and fullCommandPath on rooted paths. Tables come
 * from the session fixture's writers, or from tools::DbfWriter with header bytes changed by hand
 * to build damaged layouts. Failures arrive as DbError; commandOutcome turns them into "error: "
 * text, so a success and a failure compare the same way. The POSIX-only tests use FIFOs,
 * permission bits and symbolic link loops, and run the commands through guards, so a command that
 * waits on a FIFO, or an account that can read any folder, cannot hide a wrong result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "CommandPath.h"
#include "Cp1252.h"
#include "DbError.h"
#include "DbfCommands.h"
#include "DumpFormat.h"
#include "HostPath.h"
#include "SessionFixture.h"
#ifndef _WIN32
#include "Fifo.h"
#include "Unprivileged.h"
#endif

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

TEST(DumpFormat, escapesAndMarksMissingValues) {
    // A missing value prints as \N, so it differs from empty text, which prints as nothing.
    EXPECT_EQ(dumpCell(Value()), "\\N");
    // Backslash, tab, CR and LF become two-character escapes, so each record stays on one
    // tab-separated line.
    EXPECT_EQ(dumpCell(Value::text("a\\b\tc\rd\ne")), "a\\\\b\\tc\\rd\\ne");
    // Windows-1252 text is converted to UTF-8; the byte 0x80 becomes a three-byte sequence.
    EXPECT_EQ(dumpCell(Value::text("caf\xE9 \x80")), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(dumpCell(Value::text("")), "");
    // 0.1 + 0.2 prints as 0.3, and a ten-digit whole number prints without an exponent or a
    // fraction.
    EXPECT_EQ(dumpCell(Value::number(0.1 + 0.2)), "0.3");
    EXPECT_EQ(dumpCell(Value::number(1234567890.0)), "1234567890");
    EXPECT_EQ(dumpCell(Value::smallInt(-7)), "-7");
    EXPECT_EQ(dumpCell(Value::date(Date::fromYmd(2026, 2, 3))), "2026-02-03");
    // An empty cell between two others gives two tabs in a row, and the line ends with \n.
    EXPECT_EQ(dumpLine({"a", "", "b"}), "a\t\tb\n");
}

TEST(DbfCommands, dumpPrintsEveryFieldOfEveryRecord) {
    TempFolder folder;
    PressRecord blank;
    // The empty date and the empty employee number dump as \N, while the prompt's tab is escaped.
    blank.date = "";
    blank.employee = "";
    blank.prompt = "Tab\there";
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, blank});
    std::ostringstream out;
    printDump((folder / "BTN00001.DBF").string(), out);
    EXPECT_EQ(out.str(),
              "BTN_DATE\tBTN_TIME\tBTN_EMP\tBTN_STN\tBTN_BILLNO\tBTN_TYPE\tBTN_AREA\tBTN_TRANID\t"
              "BTN_PROMPT\tBTN_NAME\n"
              "2026-12-11\t10:00:00\t5\t1\t100\t2\t1\t7\tEnter Item\tFlat White\n"
              "\\N\t10:00:00\t\\N\t1\t100\t2\t1\t7\tTab\\there\tFlat White\n");

    std::ostringstream info;
    printInfo((folder / "BTN00001.DBF").string(), info);
    EXPECT_NE(info.str().find("Records in file: 2\n"), std::string::npos);
    // Each field row of info lists its number, name, type letter, length, decimals, a further
    // number and the value type it reads as.
    EXPECT_NE(info.str().find("3\tBTN_EMP\tN\t4\t0\t17\tSmallInt\n"), std::string::npos);

    // Forty bytes of 'x' are no table; the DbError message names the file it could not open.
    folder.writeBytes("BAD.DBF", std::string(40, 'x'));
    std::ostringstream ignored;
    try {
        printDump((folder / "BAD.DBF").string(), ignored);
        FAIL();
    } catch (const DbError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Unable to open table: " + (folder / "BAD.DBF").string()),
                  std::string::npos);
    }
}

// Runs a print command and returns its output, or "error: " followed by the DbError text, so the
// cases below compare either result as a string.
std::string commandOutcome(void (*command)(const std::string&, std::ostream&),
                           const std::string& fileName) {
    std::ostringstream out;
    try {
        command(fileName, out);
        return out.str();
    } catch (const DbError& error) {
        return std::string("error: ") + error.what();
    }
}

// Windows reads a path rooted without a drive letter on the current folder's drive; every
// command does the same, and its messages name that drive. Elsewhere such a path is complete.
TEST(DbfCommands, everyCommandReadsAPathRootedWithoutADriveOnTheCurrentDrive) {
    // The current path is set to the folder, then the folder is written rooted with no drive in
    // both separator styles; on POSIX root_name is empty, so drive is "" and each expected path
    // equals the given one.
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF");
    testing::writeSession(folder / "BTN00003.DBF", {PressRecord{}});
    std::filesystem::current_path(folder.path());
    const std::string drive = folder.path().root_name().string();
    std::string backslashed = "\\" + folder.path().relative_path().string();
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const std::string slashed = "/" + folder.path().relative_path().generic_string();
    for (const auto& [rooted, separator] : {std::pair{backslashed, "\\"}, {slashed, "/"}}) {
        SCOPED_TRACE(rooted);
        const std::string session = rooted + separator + "BTN00003.DBF";
        EXPECT_EQ(fullCommandPath(session), drive + session);
        EXPECT_EQ(commandOutcome(printInfo, session).rfind("File: " + session + "\n", 0), 0u);
        EXPECT_EQ(commandOutcome(printDump, session).rfind("BTN_DATE\t", 0), 0u);
        const std::string missing = rooted + separator + "MISSING.DBF";
        // The data layer's message keeps its \r before the file, and the file is shown with the
        // drive added.
        EXPECT_EQ(commandOutcome(printInfo, missing),
                  "error: Table, file or directory does not exist.\rFile: " +
                      hostPathText(drive + missing));

        std::ostringstream out;
        std::ostringstream notes;
        // The arguments are the folder, no chosen session and true for the summary.
        printLoad(rooted, std::nullopt, true, out, notes);
        EXPECT_EQ(out.str(), "Session No. 3\n1 records\n");
    }
    // A relative path is joined to the current folder with one separator between them.
    EXPECT_EQ(fullCommandPath("sub/X.DBF"),
              (std::filesystem::current_path() / "").string() + "sub/X.DBF");
}

#ifndef _WIN32
// FIFOs, permission bits and symbolic link loops: POSIX systems only.
// The tool gives the viewer's messages, and nothing that is not a table keeps it waiting.
TEST(DbfCommands, infoAndDumpOfWhatIsNoTableFailWithTheViewersMessage) {
    TempFolder folder;
    const testing::Fifo fifo(folder / "BTN00001.DBF");
    std::filesystem::create_directory(folder / "BTN00002.DBF");
    std::filesystem::current_path(folder.path());
    const std::string full = folder.path().string() + "/";
    // The relative MISSING.DBF is shown as a full path, because the current path is the folder.
    const std::pair<std::string, std::string> cases[] = {
        {full + "BTN00001.DBF", full + "BTN00001.DBF"},  // a FIFO
        {full + "BTN00002.DBF", full + "BTN00002.DBF"},  // a folder
        {full + "MISSING.DBF", full + "MISSING.DBF"},
        {"MISSING.DBF", full + "MISSING.DBF"},
    };
    for (const auto& command : {printInfo, printDump}) {
        for (const auto& [given, shown] : cases) {
            SCOPED_TRACE(given);
            std::string outcome;
            // The call has to return by itself, so a command that waited on the FIFO fails the
            // check.
            EXPECT_TRUE(fifo.returnsByItself(
                [&, &given = given] { outcome = commandOutcome(command, given); }));
            EXPECT_EQ(outcome, "error: Table, file or directory does not exist.\rFile: " +
                                   hostPathText(shown));
        }
    }
}
#endif

// Damaged layouts: info tells what is wrong, dump shows only real records or refuses.
TEST(DbfCommands, infoTellsWhereTheHeaderAndTheRecordsDisagree) {
    TempFolder folder;
    // One 3-byte character field: with the deletion flag, each record is 4 bytes, and the header
    // is 32 + 32 + 1 = 65 bytes in the dBASE layout.
    const tools::DbfWriter writer({{"NAME", 'C', 3, 0}});
    tools::DbfWriter twoRecords = writer;
    twoRecords.addRecord({"abc"});
    twoRecords.addRecord({"def"});
    // Without the end marker, the NUL bytes added next come right after the two records.
    twoRecords.setEndMarker(false);
    // Twelve NUL bytes are three 4-byte records, so they match the count of 5 set on the next
    // line.
    std::string grownTail = twoRecords.bytes() + std::string(12, '\0');
    // Header byte 4 holds the low byte of the record count: the header claims 5, the file holds 2
    // real records and 3 of NULs, and the dump shows only abc and def.
    grownTail[4] = 5;
    std::string longRecords = twoRecords.bytes();
    // Header byte 10 holds the low byte of the record length: 9 against the fields' 4, so info
    // reads no record and dump refuses.
    longRecords[10] = 9;

    struct Case {
        const char* what;
        std::string bytes;
        std::string info;
        std::string dump;
    };
    const std::string name = folder.path().string() + "/T.DBF";
    const Case cases[] = {
        {"reserved NUL records", grownTail,
         "Records in header: 5\nRecords in file: 2\nHeader length: 65\nRecord length: 4\n"
         "Fields: 1\n"
         "Warning: the records end at record 3, the first made of NUL bytes only (space the "
         "writer reserved)\n",
         "NAME\nabc\ndef\n"},
        {"record length unlike the fields", longRecords,
         "Records in header: 2\nRecords in file: 0\nHeader length: 65\nRecord length: 9\n"
         "Fields: 1\n"
         "Warning: the header's record length (9) differs from the field descriptors' (4); no "
         "record is read and the viewer refuses the table\n",
         "error: the header's record length (9) differs from the field descriptors' (4)\n"
         "Unable to open table: " +
             hostPathText(name)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeBytes("T.DBF", c.bytes);
        const std::string info = commandOutcome(printInfo, name);
        const auto facts = info.find("Records in header:");
        ASSERT_NE(facts, std::string::npos) << info;
        // Compares from the header facts up to the field table's heading, skipping the file line
        // before them.
        EXPECT_EQ(info.substr(facts, info.find("#\t") - facts), c.info);
        EXPECT_EQ(commandOutcome(printDump, name), c.dump);
    }
}

// Field names are Windows-1252 like the values, and the output is UTF-8 throughout.
TEST(DbfCommands, fieldNamesAreWrittenAsUtf8) {
    TempFolder folder;
    // The names hold Windows-1252 bytes, and the second field's type byte is no known type, so
    // info shows "(unknown)", the type byte as UTF-8, and offset 4 (the flag byte plus the first
    // field's 3 bytes).
    tools::DbfWriter writer({{"CAF\xC9", 'C', 3, 0}, {"PRIX\x80", '\xE9', 2, 0}});
    writer.addRecord({"cr\xE8", "ab"});
    writer.writeTo(folder / "T.DBF");
    const std::string name = (folder / "T.DBF").string();

    const std::string dump = commandOutcome(printDump, name);
    EXPECT_EQ(dump, "CAF\xC3\x89\tPRIX\xE2\x82\xAC\ncr\xC3\xA8\tab\n");
    const std::string info = commandOutcome(printInfo, name);
    EXPECT_TRUE(isValidUtf8(info)) << info;
    EXPECT_NE(info.find("\n2\tPRIX\xE2\x82\xAC\t\xC3\xA9\t2\t0\t4\t(unknown)\n"), std::string::npos)
        << info;
}

TEST(DbfCommands, dumpShowsWholeBinaryIntegers) {
    TempFolder folder;
    tools::DbfWriter writer({{"QTY", 'I', 4, 0}, {"NAME", 'C', 3, 0}});
    // The expected values show a signed little-endian read: four 0xFF bytes give -1.
    writer.addRecord({std::string("\x40\x42\x0F\x00", 4), "a"});
    writer.addRecord({std::string("\xFF\xFF\xFF\xFF", 4), "b"});
    writer.writeTo(folder / "T.DBF");
    std::ostringstream out;
    printDump((folder / "T.DBF").string(), out);
    EXPECT_EQ(out.str(), "QTY\tNAME\n1000000\ta\n-1\tb\n");
}

TEST(DbfCommands, loadSummarisesTheLastListedSession) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann"}});
    testing::writeSession(folder / "BTN00011.DBF", {PressRecord{}});
    testing::writeSession(folder / "BTN00012.DBF", {PressRecord{}, PressRecord{}});
    // BTN00000 is listed but never chosen by default; loading it by name throws DbError.
    testing::writeSession(folder / "BTN00000.DBF", {PressRecord{}});

    // Both ways of writing the folder give session 12.
    for (const std::string& folderText : {folder.path().string(), folder.folderText()}) {
        std::ostringstream out;
        std::ostringstream notes;
        printLoad(folderText, std::nullopt, true, out, notes);
        EXPECT_EQ(out.str(), "Session No. 12\n2 records\n");
    }

    std::ostringstream out;
    std::ostringstream notes;
    printLoad(folder.path().string(), std::string("BTN00011.DBF"), false, out, notes);
    // Without the summary, each row adds EMP_NAME, taken from the employee table through BTN_EMP
    // 5, and TRANS_TYPE.
    EXPECT_EQ(out.str(),
              "BTN_DATE\tBTN_TIME\tBTN_EMP\tBTN_STN\tBTN_BILLNO\tBTN_TYPE\tBTN_AREA\tBTN_TRANID\t"
              "BTN_PROMPT\tBTN_NAME\tEMP_NAME\tTRANS_TYPE\n"
              "2026-12-11\t10:00:00\t5\t1\t100\t2\t1\t7\tEnter Item\tFlat White\tAnn\tTabs\n");
    EXPECT_THROW(printLoad(folder.path().string(), std::string("BTN00000.DBF"), true, out, notes),
                 DbError);
}

#ifndef _WIN32
// FIFOs, permission bits and symbolic link loops: POSIX systems only.
// A folder that cannot be listed fails the load, so the tool exits with 1; one without
// sessions is a note only.
TEST(DbfCommands, loadOfAFolderThatCannotBeListedFails) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "EMPTY");
    std::filesystem::create_directory(folder / "LOCKED");
    // Run through runUnprivileged, because an account that can read any folder would list LOCKED
    // anyway; the LOOP link points at itself.
    std::filesystem::permissions(folder / "LOCKED", std::filesystem::perms::none);
    std::filesystem::create_symlink("LOOP", folder / "LOOP");
    const std::string root = folder.path().string() + "/";
    const std::pair<std::string, std::string> cases[] = {
        {root + "LOCKED", "Cannot list the folder " + root + "LOCKED/: Permission denied"},
        {root + "LOOP",
         "Cannot list the folder " + root + "LOOP/: Too many levels of symbolic links"},
        {root + "EMPTY", "No session files in " + root + "EMPTY\n"},
    };
    for (const auto& [given, outcome] : cases) {
        SCOPED_TRACE(given);
        const std::string result = testing::runUnprivileged([&given = given] {
            std::ostringstream out;
            std::ostringstream notes;
            try {
                printLoad(given, std::nullopt, true, out, notes);
                return notes.str();
            } catch (const DbError& error) {
                return std::string(error.what());
            }
        });
        EXPECT_EQ(result, outcome);
    }
    // Permissions are restored so the temporary folder can be removed.
    std::filesystem::permissions(folder / "LOCKED", std::filesystem::perms::owner_all);
}
#endif

TEST(DbfCommands, loadFailurePrintsTheRowsReadBeforeIt) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann"}});
    PressRecord bad;
    // 31 February is an impossible date, so the second record fails after the first one is
    // printed.
    bad.date = "20260231";
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, bad});
    std::ostringstream out;
    std::ostringstream notes;
    try {
        printLoad(folder.path().string(), std::nullopt, false, out, notes);
        FAIL();
    } catch (const DbError& error) {
        // The record is named: the text alone does not tell which of a million it is.
        // The tool joins a folder and a file name with "/", which Windows takes too.
        EXPECT_EQ(std::string(error.what()), "'0.0' is not a valid timestamp\nRecord 2 of " +
                                                 folder.path().string() + "/BTN00001.DBF" +
                                                 ", field BTN_DATE: \"20260231\"");
    }
    const std::string printed = out.str();
    // Two lines were printed before the failure: the column header and the one good row.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);

    // An empty file named BTN12.DBF fails while its name is read: the five characters after "BTN"
    // are "12.DB", which is no integer.
    folder.writeBytes("BTN12.DBF", "");
    try {
        printLoad(folder.path().string(), std::nullopt, true, out, notes);
        FAIL();
    } catch (const DbError& error) {
        EXPECT_STREQ(error.what(), "'12.DB' is not a valid integer value");
    }
}

}  // namespace
}  // namespace clavix
