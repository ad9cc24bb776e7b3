/*
 * Exercises the engine's incremental search over six records: 0 "Cash", 1 "Void", 2 "cashback", 3
 * "VISA", 4 with no button, 5 "Card". Typing extends the search text from the focused row,
 * searchNext and searchPrevious step between matches, a new column restarts the text, and landing
 * inside collapsed groups opens them with a single visibleRowsChanged.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogGridEngine.h"

namespace clavix::testing {
namespace {

class IncrementalSearchTest : public ::testing::Test {
protected:
    // Record 3 has no bill number and record 4 no button, so blank cells lie in both searched
    // columns.
    std::unique_ptr<WorkingTable> table = makeSessionTable({
        {.stn = small(1), .billNo = number(1500), .name = text("Cash")},
        {.stn = small(2), .billNo = number(100), .name = text("Void")},
        {.stn = small(1), .billNo = number(150), .name = text("cashback")},
        {.stn = small(2), .name = text("VISA")},
        {.stn = small(1)},
        {.stn = small(2), .name = text("Card")},
    });
    LogGridEngine engine{*table};

    std::optional<int> type(const char* typed, int focusedRow, int column = kButton) {
        return engine.searchType(QString::fromLatin1(typed), focusedRow, column);
    }
};

TEST_F(IncrementalSearchTest, extendsTheTextFromTheFocusedRowIgnoringLetterCase) {
    // From row 2, "C" and then "Ca" match "cashback" ignoring case. "CaR" no longer does, so the
    // search moves on to row 5, "Card". The stored text keeps the case as typed.
    EXPECT_EQ(type("C", 2), 2);
    EXPECT_EQ(type("a", 2), 2);
    EXPECT_EQ(type("R", 2), 5);
    EXPECT_EQ(engine.searchText().toStdString(), "CaR");

    // A character that finds nothing is not added.
    EXPECT_EQ(type("x", 5), std::nullopt);
    EXPECT_EQ(engine.searchText().toStdString(), "CaR");

    engine.searchBackspace();
    EXPECT_EQ(engine.searchText().toStdString(), "Ca");
    // searchNext and searchPrevious do not wrap. From row 5 nothing below matches "Ca", and from
    // row 0 nothing above does.
    EXPECT_EQ(engine.searchNext(5), std::nullopt);
    EXPECT_EQ(engine.searchPrevious(5), 2);
    EXPECT_EQ(engine.searchPrevious(2), 0);
    EXPECT_EQ(engine.searchPrevious(0), std::nullopt);
    EXPECT_EQ(engine.searchNext(0), 2);
}

TEST_F(IncrementalSearchTest, wrapsRoundToTheTopAndStartsAfreshInAnotherColumn) {
    // From row 4 nothing below matches "v", so typing wraps to row 1, "Void". Typing in the
    // order-number column then drops "v" and starts afresh with "1".
    EXPECT_EQ(type("v", 4), 1);
    EXPECT_EQ(type("1", 4, kOrderNo), 0);
    EXPECT_EQ(engine.searchText().toStdString(), "1");
    EXPECT_EQ(type("5", 0, kOrderNo), 0);
    EXPECT_EQ(type("0", 0, kOrderNo), 0);
    // "150" is still the text. Row 0 holds 1500 and record 2 holds 150, so searchNext from row 0
    // reaches row 2.
    EXPECT_EQ(engine.searchNext(0), 2);

    engine.endSearch();
    EXPECT_TRUE(engine.searchText().isEmpty());
    // With no search text, stepping finds nothing, and typing an empty string starts nothing.
    EXPECT_EQ(engine.searchNext(0), std::nullopt);
    EXPECT_EQ(type("", -1), std::nullopt);
}

TEST_F(IncrementalSearchTest, landingInCollapsedGroupsOpensEveryEnclosingGroup) {
    // Station, then button, gives nested groups. The expected rows put record 1 (station 2,
    // "Void") at row 5, under the open groups at rows 1 and 4.
    engine.setGrouping({kStation, kButton});
    int changes = 0;
    QObject::connect(&engine, &LogGridEngine::visibleRowsChanged, [&changes] { ++changes; });

    const auto found = type("vo", 0);

    ASSERT_EQ(found, 5);
    // Opening both enclosing groups is announced by exactly one signal.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine.recordAt(*found), 1u);
    EXPECT_TRUE(engine.isExpanded(1));
    EXPECT_TRUE(engine.isExpanded(4));
    EXPECT_EQ(engine.groupRowText(4).toStdString(), "Button Pressed : Void");
    EXPECT_EQ(engine.visibleRowCount(), 6);

    // Searching from a group row starts at its first record.
    EXPECT_EQ(type("", 0), 5);
    // Nothing needs opening this time, so the count stays at 1.
    EXPECT_EQ(changes, 1);
}

TEST_F(IncrementalSearchTest, nextFromAGroupRowStartsAtTheGroupsFirstRecord) {
    engine.setGrouping({kStation});
    ASSERT_EQ(type("v", 0), 2);
    EXPECT_EQ(engine.recordAt(2), 1u);
    // Collapses station 2's group, so row 2 is no longer the record the search found.
    engine.setExpanded(1, false);

    // Stepping from the collapsed group row starts at its first record, opens the group again and
    // lands on row 2.
    const auto found = engine.searchNext(1);
    ASSERT_EQ(found, 2);
    EXPECT_EQ(engine.recordAt(*found), 1u);
}

TEST_F(IncrementalSearchTest, endsWhenTheFilterChanges) {
    type("c", 0);
    // Ticking a column's values changes the filter, and the expected empty text shows that this
    // ends the search.
    engine.checkColumnValues(kStation, {small(1)});
    EXPECT_TRUE(engine.searchText().isEmpty());
}

}  // namespace
}  // namespace clavix::testing
