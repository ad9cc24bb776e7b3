// A session log read into a table of its own: the same rows whether reads run one after the
// other or at once on several threads sharing the name tables, and each failure told apart.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"
#include "SessionLogRead.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

// The number is appended after "BTN0000", so only sessions 1 to 9 give eight-character names;
// session 3 gives BTN00003.DBF.
std::string fileName(int session) {
    return "BTN0000" + std::to_string(session) + ".DBF";
}

// Session n gets 300·n presses. Employees cycle through 0 to 3 and modes through 0 to 4.
// Transaction ids start at n·10000, so no two sessions share one. Button names repeat every 7·n
// rows, which gives each session a different number of distinct texts; session 2, for example, has
// 600 presses and 14 button names.
std::vector<PressRecord> pressesOf(int session) {
    std::vector<PressRecord> records;
    for (int i = 0; i < 300 * session; ++i) {
        PressRecord press;
        press.employee = std::to_string(i % 4);
        press.mode = std::to_string(i % 5);
        press.tranId = std::to_string(session * 10000 + i);
        press.button = "Button " + std::to_string(i % (7 * session));
        records.push_back(press);
    }
    return records;
}

// Every row as text, field after field: what a reader of the table sees.
std::vector<std::string> rowTexts(const WorkingTable& table) {
    // Each field is read with AsString and followed by '|', so two tables compare equal only if
    // every field of every row reads the same, in the same order.
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < table.RecordCount(); ++row) {
        std::string text;
        for (int field = 0; field < table.fieldCount(); ++field) {
            text += table.column(field).value(row).AsString() + '|';
        }
        rows.push_back(text);
    }
    return rows;
}

class SessionLogReadTest : public ::testing::Test {
protected:
    // The order matters. The employee file is written first, then the data path is pointed at it,
    // so copyEmployees can fill vtblEMP. The position-type table is opened last, and every read
    // below takes both as its name tables.
    SessionLogReadTest() {
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}, {"2", "Bob"}});
        tables.dbTovan.setDataPath(folder.folderText());
        tables.copyEmployees();
        tables.vtblPOSType.Open();
    }

    // The default threading argument is used for the one-after-the-other reads; the concurrent
    // test passes {2, 64} instead.
    SessionLogRead read(const std::string& name, CopyThreading threading = {1, 4096}) {
        return readSessionLog(folder.folderText(), name, tables.vtblEMP, tables.vtblPOSType,
                              threading);
    }

    TempFolder folder;
    LogTables tables;
};

TEST_F(SessionLogReadTest, readsOnSeveralThreadsAsOneAfterTheOther) {
    constexpr int kSessions = 4;
    std::vector<std::vector<std::string>> alone;
    for (int session = 1; session <= kSessions; ++session) {
        testing::writeSession(folder / fileName(session), pressesOf(session));
        const std::unique_ptr<WorkingTable> table = read(fileName(session)).take();
        EXPECT_EQ(table->name(), "vtblBTN");
        ASSERT_EQ(table->RecordCount(), static_cast<std::size_t>(300 * session));
        // Row 1 carries employee "1" (1 % 4), which the fixture's employee file names Ann.
        EXPECT_EQ(table->column(table->fieldIndex("EMP_NAME")).value(1).AsString(), "Ann");
        alone.push_back(rowTexts(*table));
    }

    // Each result sits at the slot session − 1, so each thread writes only its own entry and no
    // locking is needed.
    std::vector<std::vector<std::string>> together(kSessions);
    std::vector<std::string> errors(kSessions);
    {
        // jthreads join when this block ends, so every read has finished before the checks below.
        std::vector<std::jthread> readers;
        for (int session = 1; session <= kSessions; ++session) {
            // session is captured by value, because the loop variable changes while the threads
            // run.
            readers.emplace_back([&, session] {
                // Each read also splits its copy over threads of its own.
                SessionLogRead result = read(fileName(session), {2, 64});
                if (result.error) {
                    errors[session - 1] = "failed";
                } else {
                    together[session - 1] = rowTexts(*result.table);
                }
            });
        }
    }
    EXPECT_EQ(errors, std::vector<std::string>(kSessions));
    EXPECT_EQ(together, alone);
    // The shared employee table must still hold 4 rows after the concurrent reads; a read that
    // added rows to it would fail here.
    EXPECT_EQ(tables.vtblEMP.RecordCount(), 4u);
}

TEST_F(SessionLogReadTest, aFailedOpenGivesNoTableAndAFailedCopyTheRowsBefore) {
    // A file that cannot be opened gives a null table, and its error surfaces only when take() is
    // called.
    SessionLogRead missing = read("BTN00009.DBF");
    EXPECT_EQ(missing.table, nullptr);
    try {
        missing.take();
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()), "Table, file or directory does not exist.\rFile: " +
                                                 folder.folderText() + "BTN00009.DBF");
    }

    PressRecord bad;
    bad.date = "20261300";
    // The middle record has month 13. The copy stops there, leaving one row in a table that is
    // still active, and take() then throws.
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, bad, PressRecord{}});
    SessionLogRead damaged = read("BTN00001.DBF");
    ASSERT_NE(damaged.table, nullptr);
    EXPECT_TRUE(damaged.table->isActive());
    EXPECT_EQ(damaged.table->RecordCount(), 1u);
    EXPECT_THROW(damaged.take(), DbError);
}

}  // namespace
}  // namespace clavix
