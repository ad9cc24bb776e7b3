// A session's date and count read from its header and first record alone: what the selector
// shows beside each number, and what a set's range of dates goes by.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"
#include "SessionHeadline.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

std::vector<PressRecord> pressesDated(const std::vector<std::string>& dates) {
    std::vector<PressRecord> records;
    for (const std::string& date : dates) {
        PressRecord press;
        press.date = date;
        records.push_back(press);
    }
    return records;
}

// The message a load of the same file fails with.
std::string loadMessage(const TempFolder& folder, const std::string& file) {
    LogTables tables;
    tables.vtblEMP.Open();
    tables.vtblPOSType.Open();
    try {
        readSessionLog(folder.folderText(), file, tables.vtblEMP, tables.vtblPOSType).take();
    } catch (const DbError& error) {
        return error.what();
    }
    return "loaded";
}

TEST(SessionHeadlineTest, DateAndCountComeFromTheFirstRecordAndTheHeader) {
    const TempFolder folder;
    // Over midnight: the trading date is the first record's, not the last's.
    testing::writeSession(folder / "BTN00348.DBF",
                          pressesDated({"20261211", "20261211", "20261212"}));
    const SessionHeadline headline = readSessionHeadline(folder.folderText(), "BTN00348.DBF");
    EXPECT_EQ(headline.tradingDate, Date::fromYmd(2026, 12, 11));
    EXPECT_EQ(headline.recordCount, 3U);
}

TEST(SessionHeadlineTest, EmptyOrDamagedFirstRecordGivesNoDate) {
    const TempFolder folder;
    struct Case {
        std::vector<std::string> dates;
        std::uint32_t count;
    };
    // An invalid date, a blank one, a date of NULs: the load reports the damage, not the list.
    const std::vector<Case> cases = {
        {{}, 0}, {{"20261399", "20261211"}, 2}, {{"        "}, 1}, {{std::string(8, '\0')}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates.empty() ? "empty" : c.dates.front());
        testing::writeSession(folder / "BTN00001.DBF", pressesDated(c.dates));
        const SessionHeadline headline = readSessionHeadline(folder.folderText(), "BTN00001.DBF");
        EXPECT_FALSE(headline.tradingDate.has_value());
        EXPECT_EQ(headline.recordCount, c.count);
    }
}

TEST(SessionHeadlineTest, ReservedSpaceIsNoRecord) {
    const TempFolder folder;
    testing::PosSession session(folder / "BTN00001.DBF", {});
    session.appendBlank();
    session.write(0, std::string(testing::PosSession::bytesOf(PressRecord{}).size(), '\0'));
    const SessionHeadline headline = readSessionHeadline(folder.folderText(), "BTN00001.DBF");
    EXPECT_EQ(headline, SessionHeadline{});
}

TEST(SessionHeadlineTest, AFileThatCannotBeOpenedFailsWithTheLoadsWords) {
    const TempFolder folder;
    folder.writeBytes("BTN00002.DBF", "not a table");
    std::filesystem::create_directory(folder / "BTN00003.DBF");
    for (const std::string file : {"BTN00001.DBF", "BTN00002.DBF", "BTN00003.DBF"}) {
        SCOPED_TRACE(file);
        const std::string expected = loadMessage(folder, file);
        ASSERT_NE(expected, "loaded");
        try {
            readSessionHeadline(folder.folderText(), file);
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
}

}  // namespace
}  // namespace clavix
