/*
 * Tests the session generator. A streamed file must equal the in-memory image and depend only on
 * the seed, and impossible plans must be refused. A shared fixture loads one generated busy day
 * into LogTables once, in SetUpTestSuite, and its tests only read those static tables. They check
 * the staff list, the time order, the POS modes, the texts, the stations and the occasional blank
 * fields.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "DbfFile.h"
#include "LogTables.h"
#include "SessionGenerator.h"
#include "TempFolder.h"

namespace clavix::tools {
namespace {

using testing::TempFolder;

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SessionGenerator, streamedFileEqualsTheTableInMemoryAndRepeatsForASeed) {
    TempFolder folder;
    // More than one block of records, the last one partly filled.
    const SessionPlan plan{.rows = 25'003, .seed = 5};
    writeSession(folder / "BTN00001.DBF", plan);

    const std::string image = makeSession(plan).bytes();
    EXPECT_EQ(fileBytes(folder / "BTN00001.DBF"), image);
    // A second image from the same plan must match byte for byte, and another seed must give a
    // different one.
    EXPECT_EQ(makeSession(plan).bytes(), image);
    EXPECT_NE(makeSession({.rows = 25'003, .seed = 6}).bytes(), image);

    const auto file = DbfFile::open(folder / "BTN00001.DBF");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->recordCount(), 25'003u);
    EXPECT_EQ(file->recordLength(), 103);
    ASSERT_EQ(file->fields().size(), sessionFieldSpecs().size());
}

TEST(SessionGenerator, rejectsAnImpossibleSpec) {
    // Each plan breaks one rule: month 13, 31 November, 29 February in a non-leap year, a year
    // before 1900, no staff or 1000 staff, no stations, and 2^32 rows, one more than a 32-bit
    // header count holds.
    const SessionPlan impossible[] = {
        {.rows = 10, .month = 13},
        {.rows = 10, .month = 11, .day = 31},
        {.rows = 10, .year = 2027, .month = 2, .day = 29},
        {.rows = 10, .year = 1899},
        {.rows = 10, .staffCount = 0},
        {.rows = 10, .staffCount = 1000},
        {.rows = 10, .stationCount = 0},
        {.rows = std::size_t{1} << 32},
    };
    for (const SessionPlan& plan : impossible) {
        EXPECT_THROW(makeSession(plan), std::invalid_argument);
    }
    EXPECT_THROW(writeSession("/nonexistent-folder/BTN00001.DBF", {.rows = 10}),
                 std::runtime_error);
    // makeEmployees refuses 9999 staff too.
    EXPECT_THROW(makeEmployees(9999), std::invalid_argument);
}

// A busy day's session loaded the way the viewer loads it.
class GeneratedSession : public ::testing::Test {
protected:
    // Staff are copied before the session; the tests below expect EMP_NAME to be null for numbers
    // outside the staff list.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempFolder>();
        makeEmployees(40).writeTo(*folder_ / "EMPLOYEE.DBF");
        writeSession(*folder_ / "BTN00042.DBF", {.rows = rows, .seed = 11});
        tables_ = std::make_unique<LogTables>();
        tables_->dbTovan.setDataPath(folder_->folderText());
        tables_->copyEmployees();
        tables_->copySession("BTN00042.DBF");
    }
    static void TearDownTestSuite() {
        // The tables go before the folder, so nothing still refers to the files when they are
        // removed.
        tables_.reset();
        folder_.reset();
    }

    static const Column& column(const char* name) {
        const WorkingTable& table = tables_->vtblBTN;
        return table.column(table.fieldIndex(name));
    }
    static std::size_t nullCount(const char* name) {
        const Column& values = column(name);
        std::size_t count = 0;
        for (std::size_t row = 0; row < values.rowCount(); ++row) {
            // Counts the rows whose value is null.
            count += values.isNull(row) ? 1 : 0;
        }
        return count;
    }
    static std::size_t countOf(const char* name, std::string_view text) {
        const Column& values = column(name);
        std::size_t count = 0;
        for (std::size_t row = 0; row < values.rowCount(); ++row) {
            // Null rows never match, even for an empty text, so countOf(name, "") counts only
            // stored empty texts.
            count += !values.isNull(row) && values.text(row) == text ? 1 : 0;
        }
        return count;
    }

    static constexpr std::size_t rows = 20'000;
    static inline std::unique_ptr<TempFolder> folder_;
    static inline std::unique_ptr<LogTables> tables_;
};

TEST_F(GeneratedSession, staffListHasFortyNamesSomeAccented) {
    const WorkingTable& staff = tables_->vtblEMP;
    ASSERT_EQ(staff.RecordCount(), 40u + 2u);
    const Column& numbers = staff.column(staff.fieldIndex("EMP_NO"));
    const Column& names = staff.column(staff.fieldIndex("EMP_NAME"));
    std::set<std::string_view> distinct;
    bool accented = false;
    for (std::size_t row = 0; row < 40; ++row) {
        // The first 40 rows are numbered 1 to 40 in order; the two extra rows are not checked
        // here.
        EXPECT_EQ(numbers.smallInt(row), static_cast<int>(row) + 1);
        distinct.insert(names.text(row));
        for (const char c : names.text(row)) {
            // Any byte at or above 0x80, outside ASCII, counts as accented.
            accented = accented || static_cast<unsigned char>(c) >= 0x80;
        }
    }
    EXPECT_EQ(distinct.size(), 40u);
    EXPECT_TRUE(accented);
}

TEST_F(GeneratedSession, daysRunFromMorningPastMidnightInTimeOrder) {
    ASSERT_EQ(tables_->vtblBTN.RecordCount(), rows);
    const Column& dates = column("BTN_DATE");
    const Column& times = column("BTN_TIME");
    const Date tradingDay = Date::fromYmd(2026, 12, 11);
    std::string previous;
    std::size_t afterMidnight = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        ASSERT_FALSE(dates.isNull(row));
        const std::string_view time = times.text(row);
        ASSERT_EQ(time.size(), 8u);
        ASSERT_TRUE(time[2] == ':' && time[5] == ':') << time;
        const bool nextDay = dates.date(row) != tradingDay;
        // A row dated after the trading day must fall on the very next day, before 00:30.
        if (nextDay) {
            ASSERT_EQ(dates.date(row).dayNumber(), tradingDay.dayNumber() + 1);
            ASSERT_LT(time, "00:30:00");
            ++afterMidnight;
        } else {
            ASSERT_GE(time, "06:30:00");
        }
        // The 0 or 1 prefix makes string order follow day, then time, so 23:59:59 on the trading
        // day sorts before 00:00:05 on the next.
        const std::string stamp = (nextDay ? "1" : "0") + std::string(time);
        // previous starts empty, which sorts before any stamp, so the first row always passes.
        ASSERT_LE(previous, stamp) << "row " << row;
        previous = stamp;
    }
    EXPECT_GT(afterMidnight, 0u);
}

TEST_F(GeneratedSession, modesAndNamesResolveMostlyWithAFewStrays) {
    const Column& modes = column("BTN_TYPE");
    std::map<int, std::size_t> perMode;
    for (std::size_t row = 0; row < rows; ++row) {
        // Null modes are counted under -1.
        ++perMode[modes.isNull(row) ? -1 : modes.smallInt(row)];
    }
    for (int mode = 1; mode <= 4; ++mode) {
        // Each of modes 1 to 4 needs over 2% of the rows: more than 400 of 20,000.
        EXPECT_GT(perMode[mode], rows / 50) << "mode " << mode;
    }
    // Modes 0 and 5 are strays; they must occur, but in fewer than 400 rows.
    const std::size_t strays = perMode[0] + perMode[5];
    EXPECT_GT(strays, 0u);
    EXPECT_LT(strays, rows / 50);
    // With this sum equal to the row count, no null mode and no other mode value occurs.
    EXPECT_EQ(perMode[0] + perMode[1] + perMode[2] + perMode[3] + perMode[4] + perMode[5], rows);
    // Only the stray modes are left without a TRANS_TYPE name.
    EXPECT_EQ(nullCount("TRANS_TYPE"), strays);

    // Each kind of sale is rung up in its own mode.
    const Column& prompts = column("BTN_PROMPT");
    const Column& modeNames = column("TRANS_TYPE");
    const std::map<std::string_view, std::string_view> modeOfPrompt = {
        {"Select Table", "Tables"},
        {"Select Tab", "Tabs"},
        {"Select Driver", "Delivery / Quick Srv"}};
    for (const auto& [prompt, modeName] : modeOfPrompt) {
        std::size_t seen = 0;
        std::size_t matching = 0;
        for (std::size_t row = 0; row < rows; ++row) {
            if (prompts.text(row) == prompt) {
                ++seen;
                matching += !modeNames.isNull(row) && modeNames.text(row) == modeName ? 1 : 0;
            }
        }
        EXPECT_GT(seen, 0u) << prompt;
        // At least 95% of the presses with this prompt must carry the matching mode name; whole
        // numbers keep the check free of rounding.
        EXPECT_GE(matching * 100, seen * 95) << prompt;
    }
    EXPECT_GT(countOf("TRANS_TYPE", "Fast Transaction"), rows / 50);

    // A few presses by numbers outside the staff list or with the employee left blank.
    const std::size_t unnamed = nullCount("EMP_NAME");
    EXPECT_GT(unnamed, 0u);
    // Fewer than 5%: under 1,000 of 20,000 rows.
    EXPECT_LT(unnamed, rows / 20);
}

TEST_F(GeneratedSession, restaurantContentOverAFewHundredTexts) {
    const std::uint32_t texts =
        column("BTN_PROMPT").pool().size() + column("BTN_NAME").pool().size();
    EXPECT_GT(texts, 150u);
    EXPECT_LT(texts, 600u);
    EXPECT_GT(countOf("BTN_NAME", "Void Item"), 0u);
    EXPECT_GT(countOf("BTN_NAME", "No Sale"), 0u);
    EXPECT_GT(countOf("BTN_NAME", "Sign On"), 8u);
    EXPECT_GT(countOf("BTN_NAME", "Flat White"), 0u);

    const Column& stations = column("BTN_STN");
    std::set<int> seen;
    for (std::size_t row = 0; row < rows; ++row) {
        ASSERT_FALSE(stations.isNull(row));
        seen.insert(stations.smallInt(row));
    }
    // Every press has a station, and each of stations 1 to 8 occurs, with no others.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Now and then a field is left blank.
    const std::size_t blanks = nullCount("BTN_EMP") + nullCount("BTN_BILLNO") +
                               nullCount("BTN_AREA") + countOf("BTN_NAME", "");
    EXPECT_GT(blanks, 0u);
    // Fewer than 1%: under 200 of 20,000 rows.
    EXPECT_LT(blanks, rows / 100);
}

}  // namespace
}  // namespace clavix::tools
