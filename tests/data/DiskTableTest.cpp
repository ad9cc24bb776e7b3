/*
 * Tests opening and reading log tables on disk through LogTables. A table's folder comes from
 * dbTovan.setDataPath and its file from setTableName, then Open either succeeds or throws a
 * DbError whose text is compared exactly. openError turns each attempt into one string so that a
 * single expectation covers both outcomes. sessionWithFields builds a session file with a chosen
 * field layout. The reading tests walk the opened cursor field by field, and the last one compares
 * it with the copy that copySession builds in vtblBTN.
 */
#include <gtest/gtest.h>

#include <string>

#include "DbError.h"
#include "HostPath.h"
#include "LogTables.h"
#include "SessionFiles.h"
#include "SessionFixture.h"
#include "SessionGenerator.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "Unprivileged.h"
#endif

namespace clavix {
namespace {

using testing::EmployeeRecord;
using testing::PressRecord;
using testing::TempFolder;

// Returns the DbError text, or "opened" when Open throws nothing. On failure it also checks that
// the table was left inactive, so a failed open never counts as a half-open table.
std::string openError(DiskTable& table) {
    try {
        table.Open();
    } catch (const DbError& error) {
        EXPECT_FALSE(table.isActive());
        return error.what();
    }
    return "opened";
}

// One empty record is enough for Open to read the header and check each declared field against it.
tools::DbfWriter sessionWithFields(std::vector<tools::DbfFieldSpec> fields) {
    tools::DbfWriter writer(std::move(fields));
    writer.addRecord({});
    return writer;
}

#ifndef _WIN32
// Permissions: POSIX systems only. The fixed message is followed by what the system said.
TEST(DiskTableOpen, saysWhyATableNoOneMayReadCannotBeOpened) {
    // The file gets mode 0 while the folder keeps 0755, so the file can be found but not read.
    TempFolder folder;
    testing::writeSession(folder / "BTN00001.DBF", testing::presses(1));
    ::chmod((folder / "BTN00001.DBF").c_str(), 0);
    ::chmod(folder.path().c_str(), 0755);
    // The open runs through runUnprivileged because a process with root privileges reads the file
    // whatever its permission bits say.
    const std::string outcome = testing::runUnprivileged([&] {
        LogTables tables;
        tables.dbTovan.setDataPath(folder.folderText());
        tables.tblBTN.setTableName("BTN00001.DBF");
        return openError(tables.tblBTN);
    });
    EXPECT_EQ(outcome, "Unable to open table: " + folder.folderText() +
                           "BTN00001.DBF\nIt cannot be read: permission denied");
}
#endif

// Three failures in turn: a missing file, a file that is not a table, and an empty table name.
TEST(DiskTableOpen, failsWithTheTableLayersMessages) {
    TempFolder folder;
    LogTables tables;
    // Messages show the name as formed from the folder text, in the host's separators.
    const std::string prefix = folder.path().string() + "\\";
    const std::string shown = hostPathText(prefix);
    tables.dbTovan.setDataPath(prefix);

    // No name was set on tblEmp, yet the message names EMPLOYEE.DBF, which is its default name
    // with the extension added. This message separates its lines with \r, unlike the one below.
    EXPECT_EQ(openError(tables.tblEmp),
              "Table, file or directory does not exist.\rFile: " + shown + "EMPLOYEE.DBF");

    folder.writeBytes("BTN00001.DBF", "not a table at all, just some text in a file");
    tables.tblBTN.setTableName("BTN00001.DBF");
    EXPECT_EQ(openError(tables.tblBTN), "Unable to open table: " + shown + "BTN00001.DBF");

    // An empty name is refused before any file is looked at, and the message carries the table's
    // own component name.
    tables.tblBTN.setTableName("");
    EXPECT_EQ(openError(tables.tblBTN), "tblBTN : Missing TableName property");
}

TEST(DiskTableOpen, checksTheDeclaredFields) {
    TempFolder folder;
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.tblBTN.setTableName("BTN00001.DBF");

    auto fields = tools::sessionFieldSpecs();
    // Dropping BTN_AREA from the written layout leaves a declared field with nothing to match.
    std::erase_if(fields, [](const auto& f) { return f.name == "BTN_AREA"; });
    sessionWithFields(fields).writeTo(folder / "BTN00001.DBF");
    EXPECT_EQ(openError(tables.tblBTN), "tblBTN: Field 'BTN_AREA' not found");

    struct Mismatch {
        std::string field;
        tools::DbfFieldSpec descriptor;
        std::string message;
    };
    // Per the expected texts, an 'N' field of width 4 reads as SmallInt and one of width 5 as
    // Float, so width decides the numeric type. For example, BTN_EMP written as N,5,0 reports
    // "actual: Float", and a 'C' field reports String.
    const Mismatch mismatches[] = {
        {"BTN_EMP",
         {"BTN_EMP", 'N', 5, 0},
         "tblBTN: Type mismatch for field 'BTN_EMP', expecting: SmallInt actual: Float"},
        {"BTN_BILLNO",
         {"BTN_BILLNO", 'N', 4, 0},
         "tblBTN: Type mismatch for field 'BTN_BILLNO', expecting: Float actual: SmallInt"},
        {"BTN_DATE",
         {"BTN_DATE", 'C', 8, 0},
         "tblBTN: Type mismatch for field 'BTN_DATE', expecting: Date actual: String"},
    };
    for (const Mismatch& m : mismatches) {
        SCOPED_TRACE(m.field);
        // Each case starts from the full layout, so only the one field under test differs.
        auto changed = tools::sessionFieldSpecs();
        for (auto& f : changed) {
            if (f.name == m.field) {
                f = m.descriptor;
            }
        }
        sessionWithFields(changed).writeTo(folder / "BTN00001.DBF");
        EXPECT_EQ(openError(tables.tblBTN), m.message);
    }

    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    tables.copyEmployees();
    auto extra = tools::sessionFieldSpecs();
    // An undeclared field inserted at position 3 shifts every later field, yet the open still
    // succeeds: declared fields are matched by name and extra fields are allowed.
    extra.insert(extra.begin() + 3, {"BTN_NOTE", 'C', 12, 0});
    sessionWithFields(extra).writeTo(folder / "BTN00001.DBF");
    EXPECT_EQ(openError(tables.tblBTN), "opened");
}

TEST(DiskTableOpen, tableNameCannotChangeWhileOpen) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.tblEmp.Open();
    try {
        // Renaming an open table throws, and the next check shows the old name is kept.
        tables.tblEmp.setTableName("OTHER");
        FAIL() << "renamed an open table";
    } catch (const DbError& error) {
        EXPECT_STREQ(error.what(), "Cannot perform this operation on an open table");
    }
    EXPECT_EQ(tables.tblEmp.TableName(), "EMPLOYEE");
    EXPECT_TRUE(tables.tblEmp.TurboRead());
    EXPECT_TRUE(tables.tblESTBCNFG.TurboRead());
    EXPECT_FALSE(tables.tblBTN.TurboRead());
}

// Files copied from a Windows share often arrive lower-case, and location folders are
// Windows texts with backslashes, with or without the trailing one, relative ones included.
TEST(DiskTableOpen, findsFilesWhateverTheFolderTextAndLetterCase) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "Store1");
    testing::writeEmployees(folder / "Store1/employee.dbf", {{"1", "Ann"}});
    const std::string top = folder.path().string();

    // Each folder text gets a fresh LogTables, so no state from an earlier form carries over. The
    // count of 3 is the same one the Windows-1252 test gets from its single written employee.
    const auto expectEmployeesFrom = [](const std::string& dataPath) {
        SCOPED_TRACE(dataPath);
        LogTables tables;
        tables.dbTovan.setDataPath(dataPath);
        tables.copyEmployees();
        EXPECT_EQ(tables.vtblEMP.RecordCount(), 3u);
    };
    for (const std::string& dataPath :
         {top + "\\Store1\\", top + "\\store1", top + "/STORE1/", top + "\\.\\Store1\\"}) {
        expectEmployeesFrom(dataPath);
    }
    // Relative folder texts resolve against the process's working directory, which is changed here
    // for the whole process.
    std::filesystem::current_path(folder.path());
    for (const char* dataPath : {".\\Store1\\", ".\\STORE1", "store1\\", "./Store1/"}) {
        expectEmployeesFrom(dataPath);
    }
    std::filesystem::current_path(folder / "Store1");
    // With the working directory inside Store1, an empty text, ".\\" and "." all name that folder.
    for (const char* dataPath : {"", ".\\", "."}) {
        expectEmployeesFrom(dataPath);
    }
}

// The location list stores folder texts in Windows-1252; names on disk are Unicode (UTF-8
// here, UTF-16 on Windows). The dash and the quotes are where Windows-1252 is not Latin-1.
TEST(DiskTableOpen, findsTablesAndSessionsInAWindows1252FolderText) {
    struct Case {
        const char* what;
        std::string stored;
        std::u8string onDisk;
    };
    const Case cases[] = {
        {"accent", "Caf\xE9", u8"Caf\u00e9"},
        {"dash", "Cr\xEApes \x96 Quai", u8"Cr\u00eapes \u2013 Quai"},
        {"quotes", "\x84Zum L\xF6wen\x93", u8"\u201eZum L\u00f6wen\u201c"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path store = folder.path() / c.onDisk;
        std::filesystem::create_directories(store);
        testing::writeEmployees(store / "EMPLOYEE.DBF", {{"1", "Ann"}});
        testing::writeSession(store / "BTN00004.DBF", {PressRecord{}});
        // The folder text joins the native temporary path and the stored bytes with a backslash,
        // as a location-list entry would be written.
        const std::string folderText = folder.path().string() + "\\" + c.stored + "\\";

        EXPECT_EQ(findSessionFiles(folderText), std::vector<std::string>{"BTN00004.DBF"});
        LogTables tables;
        tables.dbTovan.setDataPath(folderText);
        tables.copyEmployees();
        EXPECT_EQ(tables.vtblEMP.RecordCount(), 3u);
        tables.tblBTN.setTableName("BTN00004.DBF");
        // Closing at the end of each iteration lets the next case call setTableName, which an open
        // table would refuse.
        const ClosesOnExit closer(tables.tblBTN);
        EXPECT_NO_THROW(tables.tblBTN.Open());
    }
}

TEST(DiskTableRead, cursorAndValuesFollowTheDeclaredFields) {
    TempFolder folder;
    PressRecord blankNumbers;
    blankNumbers.billNo = "";
    blankNumbers.date = "";
    blankNumbers.button = "";
    PressRecord stars;
    stars.station = "****";
    // Three records: a default one, one whose bill number, date and button fields are blank, and
    // one whose station is all stars.
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, blankNumbers, stars});
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    tables.tblBTN.setTableName("BTN00001.DBF");
    const ClosesOnExit closer(tables.tblBTN);
    tables.tblBTN.Open();

    EXPECT_FALSE(tables.tblBTN.IsEmpty());
    // Fields(0) picks the first declared field, the date, by position. It reads as text in
    // year-month-day form.
    EXPECT_EQ(tables.tblBTN.Fields(0).AsString(), "2026-12-11");
    // A lower-case name still finds BTN_NAME, so lookup ignores letter case.
    EXPECT_EQ(tables.tblBTN.FieldByName("btn_name").AsString(), "Flat White");
    tables.tblBTN.Next();
    // Blank numeric and date fields read as null, but the blank text field below reads as an empty
    // text, not null.
    EXPECT_TRUE(tables.tblBTN.FieldByName("BTN_BILLNO").isNull());
    EXPECT_TRUE(tables.tblBTN.FieldByName("BTN_DATE").isNull());
    EXPECT_EQ(tables.tblBTN.FieldByName("BTN_NAME"), Value::text(""));
    tables.tblBTN.Next();
    // A station stored as stars reads as 0, not null, matching readSmallInt.
    EXPECT_EQ(tables.tblBTN.FieldByName("BTN_STN"), Value::smallInt(0));
    tables.tblBTN.Next();
    EXPECT_TRUE(tables.tblBTN.Eof());
    try {
        (void)tables.tblBTN.FieldByName("NOPE");
        FAIL();
    } catch (const DbError& error) {
        EXPECT_STREQ(error.what(), "tblBTN: Field 'NOPE' not found");
    }
}

// The copy reads numbers its own quick way; every stored form must read as the cursor reads it,
// the employee name looked up by the number read included.
TEST(DiskTableRead, theCopyReadsEveryRecordAsTheCursorDoes) {
    // Stored forms cover blanks, signs, leading zeros, stars, embedded blanks, fractions and
    // trailing signs, so both readers meet each edge case.
    const char* const smallInts[] = {"",   "0",   "-0",  "+5", "0005", "-123", "9999", "-999",
                                     "**", "1 2", "12-", "-",  "1.5",  "7",    "05",   " 1"};
    const char* const floats[] = {"",     "0",    "-0",      "+42",  "1234567890", "-42",
                                  "1.25", "-0.5", "1e3",     "inf",  "**********", "12 3",
                                  "-",    ".5",   "0000042", "99999"};
    std::vector<PressRecord> records;
    // Each field walks the lists from a different offset, so forms meet in varied combinations.
    // For example, row 0 has employee "", station "+5", mode "-999", bill number "" and
    // transaction "-42".
    for (std::size_t i = 0; i < std::size(smallInts); ++i) {
        PressRecord press;
        press.employee = smallInts[i];
        press.station = smallInts[(i + 3) % std::size(smallInts)];
        press.mode = smallInts[(i + 7) % std::size(smallInts)];
        press.billNo = floats[i];
        press.tranId = floats[(i + 5) % std::size(floats)];
        records.push_back(press);
    }
    TempFolder folder;
    testing::writeSession(folder / "BTN00001.DBF", records);
    // Employee numbers "5", "-123" and "" make the name lookup hit for values read from forms such
    // as "+5", "0005" or "-123".
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann"}, {"-123", "Bob"}, {"", "Cy"}});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    tables.copySession("BTN00001.DBF");
    // ASSERT stops the test before the loop below indexes rows the copy does not have.
    ASSERT_EQ(tables.vtblBTN.RecordCount(), records.size());
    tables.tblBTN.Open();
    const ClosesOnExit closer(tables.tblBTN);
    // The cursor advances in the loop's increment, keeping it on the same record as row.
    for (std::size_t row = 0; row < records.size(); ++row, tables.tblBTN.Next()) {
        for (int field = 0; field < tables.vtblBTN.fieldCount(); ++field) {
            SCOPED_TRACE(std::to_string(row) + " " + tables.vtblBTN.column(field).name());
            // Comparing whole Values means a null on one side and a zero on the other counts as a
            // difference.
            EXPECT_EQ(tables.vtblBTN.column(field).value(row), tables.tblBTN.Fields(field));
        }
    }
}

}  // namespace
}  // namespace clavix
