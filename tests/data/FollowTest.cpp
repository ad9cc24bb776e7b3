#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PosSession;
using testing::PressRecord;
using testing::TempFolder;
using NewRecords = WorkingTable::NewRecords;

PressRecord pressWithTransaction(int transaction) {
    PressRecord record;
    record.tranId = std::to_string(transaction);
    return record;
}

std::vector<PressRecord> transactions(int count) {
    std::vector<PressRecord> records;
    for (int i = 1; i <= count; ++i) {
        records.push_back(pressWithTransaction(i));
    }
    return records;
}

class FollowSession : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"5", "Ann Lee"}});
        tables.dbTovan.setDataPath(folder.folderText());
        tables.copyEmployees();
    }

    void load() {
        tables.copySession("BTN00001.DBF");
        changes = 0;
        subscription = tables.vtblBTN.subscribe([this] { ++changes; });
    }

    NewRecords follow() {
        return tables.appendNewSessionRecords("BTN00001.DBF", [this] { ++announcedChanges; });
    }

    Value transaction(std::size_t row) const {
        const WorkingTable& table = tables.vtblBTN;
        return table.column(table.fieldIndex("BTN_TRANID")).value(row);
    }

    TempFolder folder;
    LogTables tables;
    int changes = 0;
    int announcedChanges = 0;  // calls just before a change
    Subscription subscription;
};

TEST_F(FollowSession, appendsTheNewWholeRecordsAsOneChangeAndReadsTheLastRowAgain) {
    PosSession pos(folder / "BTN00001.DBF", transactions(3));
    load();

    EXPECT_EQ(follow(), NewRecords::None);
    EXPECT_EQ(changes, 0);

    pos.append(pressWithTransaction(4));
    pos.append(pressWithTransaction(5));
    EXPECT_EQ(follow(), NewRecords::Appended);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 5u);
    EXPECT_EQ(tables.vtblBTN.rowsKeptByLastChange(), 3u);
    EXPECT_EQ(transaction(4), Value::number(5));
    const WorkingTable& table = tables.vtblBTN;
    EXPECT_EQ(table.column(table.fieldIndex("EMP_NAME")).value(4), Value::text("Ann Lee"));

    // Counted but only partly written: left for the next round.
    const std::string sixth = PosSession::bytesOf(pressWithTransaction(6));
    pos.write(5, sixth.substr(0, 20));
    pos.setCount(6);
    EXPECT_EQ(follow(), NewRecords::None);
    pos.write(5, sixth);
    EXPECT_EQ(follow(), NewRecords::Appended);
    EXPECT_EQ(transaction(5), Value::number(6));

    // Counted blank, filled after the viewer read it: the row is replaced.
    pos.appendBlank();
    EXPECT_EQ(follow(), NewRecords::Appended);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 7u);
    EXPECT_TRUE(transaction(6).isNull());
    pos.write(6, PosSession::bytesOf(pressWithTransaction(7)));
    EXPECT_EQ(follow(), NewRecords::Appended);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 7u);
    EXPECT_EQ(tables.vtblBTN.rowsKeptByLastChange(), 6u);
    EXPECT_EQ(transaction(6), Value::number(7));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(announcedChanges, changes);
    EXPECT_FALSE(tables.tblBTN.isActive());
}

TEST_F(FollowSession, aFileThatNoLongerHoldsTheRowsIsNoAppendAndChangesNothing) {
    { PosSession pos(folder / "BTN00001.DBF", transactions(4)); }
    load();
    PosSession replaced(folder / "BTN00001.DBF", transactions(2));

    EXPECT_EQ(follow(), NewRecords::NotAnAppend);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 4u);
    EXPECT_EQ(changes, 0);
}

// Another file in the followed one's place, longer: one that reads at the last loaded row as
// that row did is told from a grown file by its identity or its header alone; one written in
// place with the same header, by the last row and an earlier one both reading differently.
TEST_F(FollowSession, aFileReplacedByAnotherIsNoAppend) {
    std::vector<PressRecord> agreesAtTheLastRow = transactions(12);
    std::vector<PressRecord> allDifferent = transactions(12);
    for (std::size_t row = 0; row < 10; ++row) {
        if (row < 9) {
            agreesAtTheLastRow[row] = pressWithTransaction(static_cast<int>(100 + row));
        }
        allDifferent[row] = pressWithTransaction(static_cast<int>(100 + row));
    }
    const std::filesystem::path session = folder / "BTN00001.DBF";
    struct Case {
        const char* name;
        const std::vector<PressRecord>& replacement;
        std::function<void(const std::vector<PressRecord>&)> replace;
    };
    const std::vector<Case> cases = {
        {"renamed over it", agreesAtTheLastRow,
         [&](const std::vector<PressRecord>& records) {
             testing::writeSession(folder / "NEW.DBF", records);
             std::filesystem::rename(folder / "NEW.DBF", session);
         }},
        {"written in place with another header", agreesAtTheLastRow,
         [&](const std::vector<PressRecord>& records) {
             tools::DbfWriter writer = testing::sessionWriter(records);
             writer.setVersion(0x83);
             writer.writeTo(session);
         }},
        {"written in place with the same header", allDifferent,
         [&](const std::vector<PressRecord>& records) { testing::writeSession(session, records); }},
    };
    for (const Case& replaced : cases) {
        SCOPED_TRACE(replaced.name);
        testing::writeSession(session, transactions(10));
        load();
        replaced.replace(replaced.replacement);

        EXPECT_EQ(follow(), NewRecords::NotAnAppend);
        EXPECT_EQ(changes, 0);
        ASSERT_EQ(tables.vtblBTN.RecordCount(), 10u);
        EXPECT_EQ(transaction(0), Value::number(1));

        // What the caller then does: the whole file again.
        tables.copySession("BTN00001.DBF");
        ASSERT_EQ(tables.vtblBTN.RecordCount(), replaced.replacement.size());
        for (std::size_t row = 0; row < replaced.replacement.size(); ++row) {
            EXPECT_EQ(transaction(row), Value::number(std::stod(replaced.replacement[row].tranId)))
                << row;
        }
    }
}

// Written anew in place, same file and header, where neither the last row alone nor a few
// rows spread over the file tell it from a grown one: appended to it would leave rows of the
// old file beside those of the new.
TEST_F(FollowSession, aFileWrittenAnewInPlaceIsNoAppend) {
    const std::filesystem::path session = folder / "BTN00001.DBF";
    struct Case {
        const char* name;
        int rows;
        std::vector<int> rewritten;  // rows read differently now
        int appended;
    };
    for (const Case& test : {Case{"the last row kept, five appended", 40, {0}, 5},
                             Case{"rows 10 and n-1 changed", 100, {10, 99}, 0},
                             Case{"row 10 changed, the last kept, one appended", 100, {10}, 1}}) {
        SCOPED_TRACE(test.name);
        testing::writeSession(session, transactions(test.rows));
        load();
        std::vector<PressRecord> rewrite = transactions(test.rows + test.appended);
        for (const int row : test.rewritten) {
            rewrite[static_cast<std::size_t>(row)] = pressWithTransaction(1000 + row);
        }
        testing::writeSession(session, rewrite);

        EXPECT_EQ(follow(), NewRecords::NotAnAppend);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(tables.vtblBTN.RecordCount(), static_cast<std::size_t>(test.rows));
    }
}

// The check of the records kept holds for a copy made on several threads, and for a session
// longer than one round checks whole: a record written anew anywhere is found within a few
// rounds, at the start or at the end at once.
TEST_F(FollowSession, theRecordsKeptAreCheckedAfterAThreadedCopyAndInTurnWhenLong) {
    constexpr int kRows = static_cast<int>(WorkingTable::kCheckedRecordsPerCall + 3 * 4096 + 7);
    PosSession pos(folder / "BTN00001.DBF", transactions(kRows));
    tables.tblBTN.setCopyThreading({3, 4096});
    struct Case {
        const char* name;
        int rewritten;  // -1: none
        int roundsAtMost;
    };
    for (const Case& test :
         {Case{"none", -1, 3}, Case{"at the start", 5, 1}, Case{"before the end", kRows - 2, 1},
          Case{"in the middle", kRows / 2, 2}}) {
        SCOPED_TRACE(test.name);
        load();
        const std::size_t loaded = pos.count();
        const auto rewritten = static_cast<std::uint32_t>(test.rewritten);
        if (test.rewritten >= 0) {
            pos.write(rewritten, PosSession::bytesOf(pressWithTransaction(-1)));
        }
        int rounds = 0;
        NewRecords outcome = NewRecords::Appended;
        while (outcome == NewRecords::Appended && rounds < test.roundsAtMost) {
            pos.append(pressWithTransaction(static_cast<int>(pos.count()) + 1));
            outcome = follow();
            ++rounds;
        }
        EXPECT_EQ(outcome, test.rewritten < 0 ? NewRecords::Appended : NewRecords::NotAnAppend);
        EXPECT_EQ(tables.vtblBTN.RecordCount(),
                  loaded + static_cast<std::size_t>(rounds) - (test.rewritten < 0 ? 0 : 1));
        if (test.rewritten >= 0) {
            pos.write(rewritten, PosSession::bytesOf(pressWithTransaction(test.rewritten + 1)));
        }
    }
}

TEST_F(FollowSession, rowsThatAreNoLongerACopyOfTheFileAreNoAppend) {
    PosSession pos(folder / "BTN00001.DBF", transactions(3));
    load();
    tables.vtblBTN.Clear();
    pos.append(pressWithTransaction(4));
    EXPECT_EQ(follow(), NewRecords::NotAnAppend);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 0u);
}

TEST_F(FollowSession, aDamagedDateWaitsWhileLastAndFailsOnceRecordsFollowIt) {
    PosSession pos(folder / "BTN00001.DBF", transactions(2));
    load();
    PressRecord damaged = pressWithTransaction(3);
    damaged.date = "2026AB11";
    pos.write(2, PosSession::bytesOf(damaged));
    pos.setCount(3);
    pos.append(pressWithTransaction(4));
    pos.setCount(3);

    EXPECT_EQ(follow(), NewRecords::None);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 2u);
    EXPECT_EQ(changes, 0);

    pos.setCount(4);
    EXPECT_THROW(follow(), DbError);
    EXPECT_EQ(tables.vtblBTN.RecordCount(), 2u);
    EXPECT_FALSE(tables.tblBTN.isActive());
}

// A writer in another thread appends as xBase programs do while the viewer follows; every
// row ends up as written, none blank, none twice.
TEST_F(FollowSession, followsAWriterAppendingMeanwhile) {
    constexpr int kInitial = 10;
    constexpr int kAppended = 2000;
    PosSession pos(folder / "BTN00001.DBF", transactions(kInitial));
    load();

    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int transaction = kInitial + 1; transaction <= kInitial + kAppended; ++transaction) {
            const std::uint32_t record = pos.count();
            pos.appendBlank();
            pos.write(record, PosSession::bytesOf(pressWithTransaction(transaction)));
        }
        done = true;
    });
    int rounds = 0;
    while (!done) {
        (void)follow();
        ++rounds;
    }
    writer.join();
    (void)follow();

    ASSERT_EQ(tables.vtblBTN.RecordCount(), static_cast<std::size_t>(kInitial + kAppended));
    for (std::size_t row = 0; row < tables.vtblBTN.RecordCount(); ++row) {
        ASSERT_EQ(transaction(row), Value::number(static_cast<double>(row + 1))) << row;
    }
    EXPECT_LE(changes, rounds + 1);
}

}  // namespace
}  // namespace clavix
