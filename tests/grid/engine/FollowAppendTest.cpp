/*
 * Checks that a grid engine which follows a session file while presses are appended shows exactly
 * the rows a fresh load of that file would show, under several filter, grouping and expansion
 * views. In each parameterised case, SetUp writes 40 presses and loads them into `followed`, and
 * the test binds an engine to that table and applies the View. It then appends presses, a blank
 * record and an overwrite, calls appendNewSessionRecords after each, and compares visibleRows with
 * loadedAfresh. A second test checks that an incremental search survives an append and is cleared
 * when the table closes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogGridEngine.h"
#include "LogTables.h"
#include "SessionFixture.h"

namespace clavix::testing {
namespace {

// Values that later presses repeat, and a few that sort between earlier ones.
PressRecord variedPress(int i) {
    // Indexing by i % 5 repeats each button every five presses; the other fields cycle with
    // different moduli. Worked example: i = 7 gives time "10:00:17", employee "2", mode "4",
    // billNo 100 + 49 % 23 = 103, tranId 21 and button "Sign On".
    static const char* const buttons[] = {"Flat White", "Latte", "Sign On", "Cash", "Zebra"};
    PressRecord press;
    press.time = "10:00:" + std::to_string(10 + i % 50);
    press.employee = std::to_string(i % 3 + 1);
    press.mode = std::to_string(i % 4 + 1);
    // Precedence makes this (i * 7) % 23, so bill numbers run 100 to 122 out of order.
    press.billNo = std::to_string(100 + i * 7 % 23);
    press.tranId = std::to_string(i * 3 % 50);
    press.button = buttons[i % 5];
    return press;
}

// Keeps the time and employee from variedPress but swaps in values none of the first 40 presses
// carry: buttons "Mocha"/"Apple", bill numbers 50 to 52 and transaction ids from 1000. Appends can
// therefore open new groups and rows that sort ahead of existing ones. Every third press also gets
// an empty mode.
PressRecord newValuesPress(int i) {
    PressRecord press = variedPress(i);
    press.button = i % 2 == 0 ? "Mocha" : "Apple";
    press.billNo = std::to_string(50 + i % 3);
    press.tranId = std::to_string(1000 + i);
    press.mode = i % 3 == 0 ? "" : press.mode;
    return press;
}

// One parameter of the suite. The instantiation's lambda turns name into the test name, and
// PrintTo prints it in failure messages.
struct View {
    const char* name;
    // Applied only when it has children, so views with an empty filter leave the engine's filter
    // untouched.
    FilterGroup filter;
    std::vector<int> grouping;
    bool allExpanded = false;
    // A group opened or closed by hand against the others, found by its row text.
    QString toggledGroup;
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

// Sets grouping, then filter, then expansion, and only then flips the named group. Flipping last
// is what makes that one group differ from the state setAllExpanded gave the others. The break
// means only the first visible row with that text is flipped.
void apply(LogGridEngine& engine, const View& view) {
    engine.setGrouping(view.grouping);
    if (!view.filter.children.empty()) {
        engine.setFilter(view.filter);
    }
    engine.setAllExpanded(view.allExpanded);
    for (int row = 0; row < engine.visibleRowCount(); ++row) {
        if (engine.groupRowText(row) == view.toggledGroup) {
            engine.setExpanded(row, !engine.isExpanded(row));
            break;
        }
    }
}

// Renders each visible row as one string so that two engines can be compared with a single
// EXPECT_EQ. Data rows become their record number. Group rows become level, text and "open" or
// "closed", so a difference in expansion state also fails the comparison.
std::vector<std::string> visibleRows(const LogGridEngine& engine) {
    std::vector<std::string> rows;
    for (int row = 0; row < engine.visibleRowCount(); ++row) {
        rows.push_back(engine.isDataRow(row) ? std::to_string(engine.recordAt(row))
                                             : std::to_string(engine.groupLevel(row)) + " " +
                                                   engine.groupRowText(row).toStdString() +
                                                   (engine.isExpanded(row) ? " open" : " closed"));
    }
    return rows;
}

class FollowAppend : public ::testing::TestWithParam<View> {
protected:
    // The session stays open in `pos` so that the test can later append to and overwrite the same
    // file that `followed` loaded here.
    void SetUp() override {
        writeEmployees(folder / "EMPLOYEE.DBF", {{"1", "Ann"}, {"2", "Bob"}});
        std::vector<PressRecord> initial;
        for (int i = 0; i < 40; ++i) {
            initial.push_back(variedPress(i));
        }
        pos = std::make_unique<PosSession>(folder / "BTN00001.DBF", initial);
        followed.dbTovan.setDataPath(folder.folderText());
        followed.copyEmployees();
        followed.copySession("BTN00001.DBF");
    }

    // What a fresh load of the file as it now stands shows.
    std::vector<std::string> loadedAfresh() {
        // Uses a separate LogTables on the same folder, so the expected rows come from the file
        // alone, with none of the follow-up history of `followed`.
        LogTables fresh;
        fresh.dbTovan.setDataPath(folder.folderText());
        fresh.copyEmployees();
        fresh.copySession("BTN00001.DBF");
        LogGridEngine engine(fresh.vtblBTN);
        apply(engine, GetParam());
        return visibleRows(engine);
    }

    TempFolder folder;
    std::unique_ptr<PosSession> pos;
    LogTables followed;
};

TEST_P(FollowAppend, showsWhatAFreshLoadShows) {
    LogGridEngine engine(followed.vtblBTN);
    apply(engine, GetParam());

    // Twelve presses, 40 to 51. Those with i divisible by 4 (40, 44 and 48) carry new values; the
    // rest repeat old ones.
    for (int i = 40; i < 52; ++i) {
        pos->append(i % 4 == 0 ? newValuesPress(i) : variedPress(i));
    }
    ASSERT_EQ(followed.appendNewSessionRecords("BTN00001.DBF"), WorkingTable::NewRecords::Appended);
    EXPECT_EQ(visibleRows(engine), loadedAfresh());

    // A blank row counted, seen, then filled: the row is replaced where it stands.
    pos->appendBlank();
    ASSERT_EQ(followed.appendNewSessionRecords("BTN00001.DBF"), WorkingTable::NewRecords::Appended);
    EXPECT_EQ(visibleRows(engine), loadedAfresh());
    // Overwrites the blank last record with new values and appends one more press, so a single
    // follow-up has to replace a row it already showed and add another.
    pos->write(pos->count() - 1, PosSession::bytesOf(newValuesPress(53)));
    pos->append(variedPress(54));
    ASSERT_EQ(followed.appendNewSessionRecords("BTN00001.DBF"), WorkingTable::NewRecords::Appended);
    // 52 is the 40 initial presses plus the 12 appended ones, so every record before the blank one
    // is expected to be kept as it was.
    EXPECT_EQ(followed.vtblBTN.rowsKeptByLastChange(), 52u);
    EXPECT_EQ(visibleRows(engine), loadedAfresh());
}

TEST(FollowAppendedRows, theSearchGoesOnWhileRowsComeAndEndsWithTheSession) {
    auto table = makeSessionTable({{.name = text("Flat White")}, {.name = text("Cash")}});
    LogGridEngine engine(*table);
    // Typing "F" with no focused row (-1) lands on row 0, "Flat White".
    ASSERT_EQ(engine.searchType(QStringLiteral("F"), -1, kButton), 0);

    // The appended "Latte" does not match "F", yet the search text stays and the row count grows
    // to 3.
    append(*table, {.name = text("Latte")});
    EXPECT_EQ(engine.searchText(), QStringLiteral("F"));
    EXPECT_EQ(engine.visibleRowCount(), 3);

    // Closing the table ends the session, and the search text is emptied with it.
    table->Close();
    EXPECT_EQ(engine.searchText(), QString());
}

FilterGroup orGroup(std::vector<FilterNode> children) {
    return {GroupOperator::Or, std::move(children)};
}

// Six views: flat, filtered, grouped one and two levels deep with all groups open or closed, and a
// NotAnd list filter. Where a View names a group, that group is flipped against the rest.
INSTANTIATE_TEST_SUITE_P(
    Views, FollowAppend,
    ::testing::Values(
        View{"flat", {}, {}, false, {}},
        View{"filtered", {GroupOperator::And, {equal(kEmpNo, small(1))}}, {}, false, {}},
        View{"byMode", {}, {kPosMode}, false, QStringLiteral("POS Mode : Tabs")},
        View{"byEmployeeThenButtonFiltered",
             orGroup({FilterCondition::compare(kButton, FilterOperator::Like, text("%a%")),
                      FilterCondition::compare(kOrderNo, FilterOperator::Greater, number(110))}),
             {kEmpName, kButton},
             true,
             QStringLiteral("Employee Name : Bob")},
        View{"byTransactionThenOrder", {}, {kTransNo, kOrderNo}, true, {}},
        View{"byButtonNotInList",
             {GroupOperator::NotAnd, {FilterCondition::in(kButton, {text("Cash"), text("Mocha")})}},
             {kButton},
             false,
             QStringLiteral("Button Pressed : Latte")}),
    [](const ::testing::TestParamInfo<View>& view) { return std::string(view.param.name); });

}  // namespace
}  // namespace clavix::testing
