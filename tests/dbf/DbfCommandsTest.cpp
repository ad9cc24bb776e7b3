#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "DbError.h"
#include "DbfCommands.h"
#include "DumpFormat.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

TEST(DumpFormat, escapesAndMarksMissingValues) {
    EXPECT_EQ(dumpCell(Value()), "\\N");
    EXPECT_EQ(dumpCell(Value::text("a\\b\tc\rd\ne")), "a\\\\b\\tc\\rd\\ne");
    EXPECT_EQ(dumpCell(Value::text("caf\xE9 \x80")), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(dumpCell(Value::text("")), "");
    EXPECT_EQ(dumpCell(Value::number(0.1 + 0.2)), "0.3");
    EXPECT_EQ(dumpCell(Value::number(1234567890.0)), "1234567890");
    EXPECT_EQ(dumpCell(Value::smallInt(-7)), "-7");
    EXPECT_EQ(dumpCell(Value::date(Date::fromYmd(2026, 2, 3))), "2026-02-03");
    EXPECT_EQ(dumpLine({"a", "", "b"}), "a\t\tb\n");
}

TEST(DbfCommands, dumpPrintsEveryFieldOfEveryRecord) {
    TempFolder folder;
    PressRecord blank;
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
    EXPECT_NE(info.str().find("3\tBTN_EMP\tN\t4\t0\t17\tSmallInt\n"), std::string::npos);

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

TEST(DbfCommands, dumpShowsWholeBinaryIntegers) {
    TempFolder folder;
    tools::DbfWriter writer({{"QTY", 'I', 4, 0}, {"NAME", 'C', 3, 0}});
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
    testing::writeSession(folder / "BTN00000.DBF", {PressRecord{}});

    for (const std::string& folderText : {folder.path().string(), folder.folderText()}) {
        std::ostringstream out;
        std::ostringstream notes;
        printLoad(folderText, std::nullopt, true, out, notes);
        EXPECT_EQ(out.str(), "Session No. 12\n2 records\n");
    }

    std::ostringstream out;
    std::ostringstream notes;
    printLoad(folder.path().string(), std::string("BTN00011.DBF"), false, out, notes);
    EXPECT_EQ(out.str(),
              "BTN_DATE\tBTN_TIME\tBTN_EMP\tBTN_STN\tBTN_BILLNO\tBTN_TYPE\tBTN_AREA\tBTN_TRANID\t"
              "BTN_PROMPT\tBTN_NAME\tEMP_NAME\tTRANS_TYPE\n"
              "2026-12-11\t10:00:00\t5\t1\t100\t2\t1\t7\tEnter Item\tFlat White\tAnn\tTabs\n");
    EXPECT_THROW(printLoad(folder.path().string(), std::string("BTN00000.DBF"), true, out, notes),
                 DbError);
}

TEST(DbfCommands, loadFailurePrintsTheRowsReadBeforeIt) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann"}});
    PressRecord bad;
    bad.date = "20260231";
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, bad});
    std::ostringstream out;
    std::ostringstream notes;
    try {
        printLoad(folder.path().string(), std::nullopt, false, out, notes);
        FAIL();
    } catch (const DbError& error) {
        EXPECT_STREQ(error.what(), "'0.0' is not a valid timestamp");
    }
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);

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
