/*
 * Checks WorkingTable, the in-memory table. The tests cover opening, closing and clearing it;
 * appending rows and moving the cursor; Assign from a file table; locate; and change notices.
 * Listeners are held through Subscription objects, and ending a subscription stops its notices,
 * whichever of table and subscription ends first. Listeners may subscribe or unsubscribe while
 * being told of a change, and one listener's exception neither stops the others nor loses the
 * change. A session copy is a single change, reported once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbError.h"
#include "LogTables.h"
#include "SessionFixture.h"

namespace clavix {
namespace {

using testing::PressRecord;
using testing::TempFolder;

TEST(WorkingTable, openCloseClearAndAppend) {
    // C is defined but not listed among the active names A and B, so the table has two fields and
    // FieldByName("C") throws. B has size 3, so "abcdef" is stored as "abc". A record with fewer
    // values leaves the rest null.
    WorkingTable table(
        "vtblTest",
        {{"A", FieldKind::SmallInt, 0}, {"B", FieldKind::String, 3}, {"C", FieldKind::Date, 0}},
        {"A", "B"});
    table.Open();
    EXPECT_EQ(table.fieldCount(), 2);
    table.AppendRecord({Value::smallInt(1), Value::text("abcdef")});
    table.AppendRecord({Value::smallInt(2)});
    EXPECT_EQ(table.RecordCount(), 2u);
    table.First();
    EXPECT_EQ(table.FieldByName("B"), Value::text("abc"));
    table.Next();
    EXPECT_TRUE(table.Fields(1).isNull());
    EXPECT_THROW((void)table.FieldByName("C"), DbError);
    table.Next();
    EXPECT_TRUE(table.Eof());

    // Clear empties the table but leaves it open. Close drops the rows, appending to a closed
    // table throws DbError, and reopening gives an empty table.
    table.Clear();
    EXPECT_TRUE(table.isActive());
    EXPECT_EQ(table.RecordCount(), 0u);
    table.AppendRecord({Value::smallInt(3)});
    table.Close();
    EXPECT_EQ(table.RecordCount(), 0u);
    EXPECT_THROW(table.AppendRecord({Value::smallInt(4)}), DbError);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 0u);
}

TEST(WorkingTable, assignKeepsTheOpenStateAndNarrowsTextFields) {
    TempFolder folder;
    tools::DbfWriter writer({{"EMP_NO", 'N', 4, 0}, {"EMP_NAME", 'C', 10, 0}});
    writer.addRecord({"   1", "Ann"});
    writer.addRecord({"   2", "Bob"});
    writer.writeTo(folder / "EMPLOYEE.DBF");
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    const ClosesOnExit closer(tables.tblEmp);
    tables.tblEmp.Open();

    // Assigning to a closed table leaves it closed and empty; once it is open, Assign copies both
    // rows. The name column takes size 10 from the file's definition.
    tables.vtblEMP.Assign(tables.tblEmp);
    EXPECT_FALSE(tables.vtblEMP.isActive());
    EXPECT_EQ(tables.vtblEMP.RecordCount(), 0u);

    tables.vtblEMP.Open();
    tables.vtblEMP.Assign(tables.tblEmp);
    EXPECT_TRUE(tables.vtblEMP.isActive());
    EXPECT_EQ(tables.vtblEMP.RecordCount(), 2u);
    EXPECT_EQ(tables.vtblEMP.FieldByName("EMP_NAME"), Value::text("Ann"));
    EXPECT_EQ(tables.vtblEMP.column(1).def().size, 10);
}

TEST(WorkingTable, locateFindsTheFirstMatchIncludingNull) {
    WorkingTable table("vtblTest", {{"K", FieldKind::SmallInt, 0}, {"V", FieldKind::String, 5}});
    table.Open();
    table.AppendRecord({Value::smallInt(1), Value::text("a")});
    table.AppendRecord({Value(), Value::text("b")});
    table.AppendRecord({Value::smallInt(1), Value::text("c")});
    table.AppendRecord({Value(), Value::text("d")});
    // Matching goes by value rather than kind: number 1.0 finds the smallInt 1 in row 0, and a
    // null value finds the first null, row 1.
    EXPECT_EQ(table.locate(0, Value::smallInt(1)), 0u);
    EXPECT_EQ(table.locate(0, Value()), 1u);
    EXPECT_EQ(table.locate(0, Value::number(1.0)), 0u);
    EXPECT_EQ(table.locate(0, Value::smallInt(2)), std::nullopt);
}

TEST(WorkingTable, aSubscriptionEndsWithItsOwnerWhicheverOfTheTwoGoesFirst) {
    auto table = std::make_unique<WorkingTable>(
        "vtblTest", std::vector<FieldDef>{{"K", FieldKind::SmallInt, 0}});
    int calls = 0;
    {
        // This subscription is still alive when Open runs, so it counts 1; it ends with the block.
        const Subscription ended = table->subscribe([&calls] { ++calls; });
        table->Open();
    }
    // After the move, moved still counts 10 for the append, giving 11. Once it is reset, the next
    // append counts nothing.
    Subscription kept = table->subscribe([&calls] { calls += 10; });
    Subscription moved = std::move(kept);
    table->AppendRecord({Value::smallInt(1)});
    EXPECT_EQ(calls, 11);

    moved.reset();
    table->AppendRecord({Value::smallInt(2)});
    EXPECT_EQ(calls, 11);

    Subscription outlives = table->subscribe([&calls] { ++calls; });
    // The table ends before this subscription does, and resetting it afterwards must neither call
    // the listener nor fail.
    table.reset();
    outlives.reset();
    EXPECT_EQ(calls, 11);
}

// Listeners may end subscriptions and start new ones while they are told; a listener
// subscribed during a change is told of the next one.
TEST(WorkingTable, listenersMaySubscribeAndUnsubscribeWhileTold) {
    WorkingTable table("vtblTest", {{"K", FieldKind::SmallInt, 0}});
    std::vector<std::string> told;
    Subscription late;
    Subscription second;
    // On Open, first is told. It then ends itself and second, so second hears nothing, and it
    // subscribes late. late is not told of that change, only of the append.
    Subscription first = table.subscribe([&] {
        told.push_back("first");
        first.reset();
        second.reset();
        late = table.subscribe([&told] { told.push_back("late"); });
    });
    second = table.subscribe([&told] { told.push_back("second"); });

    table.Open();
    table.AppendRecord({Value::smallInt(1)});
    EXPECT_EQ(told, (std::vector<std::string>{"first", "late"}));
}

TEST(WorkingTable, aThrowingListenerLeavesNoOtherListenerUntold) {
    WorkingTable table("vtblTest", {{"K", FieldKind::SmallInt, 0}});
    table.Open();
    std::vector<std::size_t> seen;
    const Subscription failing =
        table.subscribe([] { throw std::runtime_error("the grid failed"); });
    // The second listener still sees both appends, 1 and then 2, although the first one throws
    // each time. The exception reaches the caller, and each record stays appended.
    const Subscription counting = table.subscribe([&] { seen.push_back(table.RecordCount()); });

    try {
        table.AppendRecord({Value::smallInt(1)});
        FAIL() << "the listener's failure was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the grid failed");
    }
    EXPECT_THROW(table.AppendRecord({Value::smallInt(2)}), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(table.RecordCount(), 2u);
}

// A copy is one change, told when complete; a failing copy is told once, as it left the table,
// and its own error goes to the caller whatever a listener then does.
TEST(WorkingTable, aCopyTellsItsListenersOnceWhenItEnds) {
    TempFolder folder;
    testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}});
    PressRecord bad;
    bad.date = "20261300";
    testing::writeSession(folder / "BTN00001.DBF", {PressRecord{}, PressRecord{}});
    testing::writeSession(folder / "BTN00002.DBF", {PressRecord{}, bad, PressRecord{}});
    LogTables tables;
    tables.dbTovan.setDataPath(folder.folderText());
    tables.copyEmployees();
    tables.vtblBTN.Open();
    std::vector<std::size_t> seen;
    // The listener throws only when it sees one row, which happens only after the failed copy.
    const Subscription subscription = tables.vtblBTN.subscribe([&] {
        seen.push_back(tables.vtblBTN.RecordCount());
        if (tables.vtblBTN.RecordCount() == 1) {
            throw std::logic_error("the grid failed");
        }
    });

    tables.copySession("BTN00001.DBF");
    // Two records copied give one notice, with the count 2.
    EXPECT_EQ(seen, (std::vector<std::size_t>{2}));
    seen.clear();
    try {
        tables.copySession("BTN00002.DBF");
        FAIL() << "copied an invalid date";
    } catch (const DbError& error) {
        EXPECT_EQ(std::string(error.what()), "'0.0' is not a valid timestamp\nRecord 2 of " +
                                                 folder.folderText() +
                                                 "BTN00002.DBF, field BTN_DATE: \"20261300\"");
    }
    // The failing copy stops at record 2, leaving one row, and gives one notice. The caller gets
    // the DbError, not the listener's logic_error.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1}));
}

}  // namespace
}  // namespace clavix
