/*
 * Checks how LogTables copies a session file into the working table vtblBTN. Each press gets an
 * employee name looked up in the copied employees and a name for its mode number. The tests also
 * cover bad dates, damaged layouts and a failing listener. Each test writes its tables into a
 * TempFolder and points dbTovan at it. It then calls copyEmployees before copySession, the order
 * every load here keeps. After any load, successful or not, tblBTN is closed while vtblBTN keeps
 * whatever rows were copied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"
#include "SessionGenerator.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

// Only employee and mode are set. The mode defaults to "2", which the first test shows resolves to
// "Tabs".
PressRecord press(std::string employee, std::string mode = "2") {
    PressRecord record;
    record.employee = std::move(employee);
    record.mode = std::move(mode);
    return record;
}

// The field is looked up by name on each call, so the tests do not depend on column order.
Value cell(const LogTables& tables, std::size_t row, const char* field) {
    const WorkingTable& table = tables.vtblBTN;
    return table.column(table.fieldIndex(field)).value(row);
}

TEST(SessionLoad, resolvesEmployeeAndModeNamesFirstMatchWins) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF",
                            {{"7", "Ann"}, {"7", "Bob"}, {"9999", "Owner"}, {"", "Nobody"}});
    testing::writeSession(folder / "BTN00001.DBF",
                          {press("7", "1"), press("0", "2"), press("9999", "3"), press("42", "4"),
                           press("", "5"), press("7", "")});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    tables.copySession("BTN00001.DBF");

    ASSERT_EQ(tables.vtblBTN.RecordCount(), 6u);
    ASSERT_EQ(tables.vtblBTN.fieldCount(), 12);
    // Employee 7 appears twice and the first row, Ann, wins. 0 has no row in the file yet reads
    // N/A. 42 matches nothing and stays null. A blank employee matches the blank-numbered row
    // Nobody. Modes 1 to 4 have names, while 5 and a blank mode stay null.
    const std::vector<Value> names = {Value::text("Ann"),    Value::text("N/A"),
                                      Value::text("Owner"),  Value(),
                                      Value::text("Nobody"), Value::text("Ann")};
    const std::vector<Value> modes = {Value::text("Tables"),
                                      Value::text("Tabs"),
                                      Value::text("Fast Transaction"),
                                      Value::text("Delivery / Quick Srv"),
                                      Value(),
                                      Value()};
    for (std::size_t row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(tables, row, "EMP_NAME"), names[row]);
        EXPECT_EQ(cell(tables, row, "TRANS_TYPE"), modes[row]);
    }
    EXPECT_FALSE(tables.tblBTN.isActive());
}

TEST(SessionLoad, blankEmployeeWithoutBlankEmployeeRowHasNoName) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    testing::writeSession(folder / "BTN00001.DBF", {press("")});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    tables.copySession("BTN00001.DBF");
    // With no blank-numbered employee the name stays null, and the blank employee number itself is
    // stored as null, not as empty text.
    EXPECT_TRUE(cell(tables, 0, "EMP_NAME").isNull());
    EXPECT_TRUE(cell(tables, 0, "BTN_EMP").isNull());
}

TEST(SessionLoad, invalidDateStopsTheCopyKeepingEarlierRows) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    PressRecord bad;
    bad.date = "20261300";
    testing::writeSession(folder / "BTN00001.DBF",
                          {PressRecord{}, PressRecord{}, bad, PressRecord{}});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    try {
        tables.copySession("BTN00001.DBF");
        FAIL() << "copied an invalid date";
    } catch (const DbError& error) {
        // The conversion message is followed, on a new line, by the 1-based record number, the
        // full path, the field and the raw text. The bad record is index 2, hence Record 3.
        EXPECT_EQ(std::string(error.what()), "'0.0' is not a valid timestamp\nRecord 3 of " +
                                                 folder.folderText() +
                                                 "BTN00001.DBF, field BTN_DATE: \"20261300\"");
    }
    EXPECT_TRUE(tables.vtblBTN.isActive());
    // The two records before the bad one stay and the fourth is never copied, while the table name
    // survives the close.
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 2u);
    EXPECT_FALSE(tables.tblBTN.isActive());
    EXPECT_EQ(tables.tblBTN.TableName(), "BTN00001.DBF");
}

// A listener (the grid) may fail on the rows a failed copy leaves; the copy's error must still
// reach the caller, not end the program.
TEST(SessionLoad, aListenerFailingAfterAFailedCopyReachesTheCaller) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    PressRecord bad;
    bad.date = "20261300";
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, bad});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    // The listener throws only once rows exist. The failed copy leaves one row, so this
    // runtime_error, not the DbError, is what the caller gets.
    const Subscription subscription = tables.vtblBTN.subscribe([&tables] {
        if (tables.vtblBTN.RecordCount() > 0) {
            throw std::runtime_error("listener failed");
        }
    });
    EXPECT_THROW(tables.copySession("BTN00001.DBF"), std::runtime_error);
    EXPECT_FALSE(tables.tblBTN.isActive());
}

TEST(SessionLoad, failedEmployeeCopyLeavesFixedRowsUnappended) {
    TempFolder folder;
    tools::DbfWriter writer(tools::employeeFieldSpecs());
    writer.addRecord({"   1", "Ann"});
    writer.addRecord({"   2", "Bob"});
    std::string bytes = writer.bytes();
    // Dropping ten bytes loses the end marker and cuts the second record short, while the header
    // still counts two records.
    bytes.resize(bytes.size() - 10);
    folder.writeBytes("EMPLOYEE.DBF", bytes);
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    // The partial second record is not a record: one row and the two fixed ones.
    EXPECT_EQ(tables.vtblEMP.RecordCount(), 3u);

    // Four bytes cannot be a table, so copyEmployees throws and leaves tblEmp closed.
    folder.writeBytes("EMPLOYEE.DBF", "junk");
    EXPECT_THROW(tables.copyEmployees(), DbError);
    EXPECT_FALSE(tables.tblEmp.isActive());
}

// Damaged session files either load what they really hold or fail with the usual message.
TEST(SessionLoad, damagedLayoutsLoadTheirRealRecordsOrFail) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann"}});
    const tools::DbfWriter writer = testing::sessionWriter({PressRecord{}, PressRecord{}});
    const std::string good = writer.bytes();
    const std::size_t recordLength = writer.recordLength();
    const std::size_t recordsEnd = good.size() - 1;

    // The end marker is dropped and three NUL records are appended. Byte 4, the count's low byte,
    // becomes 5, so the header claims five records while only two are real.
    std::string grownTail = good.substr(0, recordsEnd) + std::string(3 * recordLength, '\0');
    grownTail[4] = 5;
    // Bytes 4 to 7 set the count to 0xFFFFFFFF over a thousand NUL records, yet only the two real
    // records load.
    std::string hugeCount = good.substr(0, recordsEnd) + std::string(1000 * recordLength, '\0');
    for (std::size_t at = 4; at < 8; ++at) {
        hugeCount[at] = '\xFF';
    }
    std::string longRecords = good;
    // Bytes 10 and 11 raise the record length to 0xFFFF, past the whole file, so the open fails.
    longRecords[10] = '\xFF';
    longRecords[11] = '\xFF';

    struct Case {
        const char* what;
        std::string bytes;
        std::string outcome;  // the row count, or the error
    };
    const std::string unable = "Unable to open table: " + (folder / "BTN00001.DBF").string();
    const Case cases[] = {
        {"records then reserved NULs", grownTail, "2"},
        {"count 0xFFFFFFFF over NULs", hugeCount, "2"},
        {"record length past the file", longRecords, unable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeBytes("BTN00001.DBF", c.bytes);
        LogTables tables;
        tables.dbTovan.setDataPath(folder.path().string());
        tables.copyEmployees();
        try {
            tables.copySession("BTN00001.DBF");
            // The count is compared as text so one outcome string serves both rows and errors. A
            // case meant to fail that loads instead fails here.
            ASSERT_EQ(std::to_string(tables.vtblBTN.RecordCount()), c.outcome);
            // The kept rows still resolve the default employee to Ann.
            EXPECT_EQ(cell(tables, 1, "EMP_NAME"), Value::text("Ann"));
        } catch (const DbError& error) {
            EXPECT_EQ(error.what(), c.outcome);
        }
    }
}

// A writer that raises the record count before it fills the fields shows a half-filled last
// record to a load at that moment; nothing tells it from a real one. A reload shows it whole.
TEST(SessionLoad, aHalfWrittenLastRecordIsWholeAfterAReload) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann"}});
    PressRecord last;
    last.button = "Cappuccino";
    const std::string whole = testing::sessionWriter({PressRecord{}, last}).bytes();
    const tools::DbfWriter first = testing::sessionWriter({PressRecord{}});
    std::string halfWritten = whole;
    // The second record starts after the header and one record, both measured on a writer holding
    // only the first record.
    const std::size_t lastStart = first.header().size() + first.recordLength();
    // Keeps the last record's first 20 bytes and the end marker, and zeroes the rest.
    std::fill(halfWritten.begin() + static_cast<std::ptrdiff_t>(lastStart) + 20,
              halfWritten.end() - 1, '\0');

    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    folder.writeBytes("BTN00001.DBF", halfWritten);
    tables.copyEmployees();
    tables.copySession("BTN00001.DBF");
    ASSERT_EQ(tables.vtblBTN.RecordCount(), 2u);
    // The zeroed record loads as a real one, just without its button name.
    EXPECT_NE(cell(tables, 1, "BTN_NAME"), Value::text("Cappuccino"));

    folder.writeBytes("BTN00001.DBF", whole);
    // Closing, then copying employees again before the session, repeats the order of a first load.
    tables.dbTovan.CloseDataSets();
    tables.copyEmployees();
    tables.copySession("BTN00001.DBF");
    ASSERT_EQ(tables.vtblBTN.RecordCount(), 2u);
    EXPECT_EQ(cell(tables, 1, "BTN_NAME"), Value::text("Cappuccino"));
    EXPECT_EQ(cell(tables, 1, "EMP_NAME"), Value::text("Ann"));
    EXPECT_EQ(cell(tables, 1, "TRANS_TYPE"), Value::text("Tabs"));
}

TEST(SessionLoad, modeNamesSurviveLoadsAndFolderChanges) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}});
    LogTables tables;
    // The mode-name table is built by the first load, not when LogTables is made.
    EXPECT_FALSE(tables.vtblPOSType.isActive());
    for (int load = 0; load < 3; ++load) {
        tables.dbTovan.setDataPath(folder.folderText());
        tables.copyEmployees();
        tables.copySession("BTN00001.DBF");
        tables.dbTovan.CloseDataSets();
        tables.vtblBTN.Close();
    }
    EXPECT_TRUE(tables.vtblPOSType.isActive());
    // Three loads with closes between them leave four rows, so the names are neither rebuilt nor
    // duplicated.
    EXPECT_EQ(tables.vtblPOSType.RecordCount(), 4u);
}

}  // namespace
}  // namespace clavix
