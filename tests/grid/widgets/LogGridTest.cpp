/*
 * Tests the log grid's model, view and keyboard search over session files written into a temporary
 * folder. LogGridModelTest builds tables, engine and model without a widget and loads on demand,
 * so it can check display text, resets on load and close, filtering and grouping. LogGridKeysTest
 * loads in its constructor and shows a grid, then drives type-ahead search, Ctrl+arrow steps
 * through matches, match highlighting, copying and Tab order. Each fixture moves the current
 * directory into its folder and points the tables at ".\\", so the copies read the files just
 * written.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>

#include "AppFixture.h"
#include "DisplayText.h"
#include "FilterPanel.h"
#include "ImageChecks.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"
#include "LogTables.h"

namespace clavix {
namespace {

// Presses a second apart from 06:00:00, each given as (employee, POS mode, prompt, button).
std::vector<testing::PressRecord> pressesOf(
    std::initializer_list<std::array<const char*, 4>> rows) {
    // Starts from the records testing::presses makes for this count and overwrites only the four
    // given fields, record n taking row n.
    std::vector<testing::PressRecord> records = testing::presses(static_cast<int>(rows.size()));
    auto record = records.begin();
    for (const auto& [employee, mode, prompt, button] : rows) {
        record->employee = employee;
        record->mode = mode;
        record->prompt = prompt;
        record->button = button;
        ++record;
    }
    return records;
}

// The data layer as a load leaves it, read from a fixture folder.
class LogGridModelTest : public ::testing::Test {
protected:
    LogGridModelTest() {
        // The current directory moves into the temporary folder so the relative data path set
        // below resolves there.
        std::filesystem::current_path(folder.path());
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"7", "Zo\xEB Brown"}});  // Windows-1252
        // Employee 54 has no employee record and mode 9 no mode name, giving the rows whose names
        // show empty.
        testing::writeSession(folder / "BTN00001.DBF",
                              pressesOf({{"7", "1", "Enter PIN", "Sign On"},
                                         {"54", "4", "Order Type", "Dine In"},
                                         {"7", "9", "", "Clock Out"}}));
        tables.dbTovan.setDataPath(".\\");
    }

    // Kept out of the constructor so a test can watch the model before any data arrives.
    void load() {
        tables.copyEmployees();
        tables.copySession("BTN00001.DBF");
    }

    QString cell(int row, int column) const {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }

    testing::TempFolder folder;
    LogTables tables;
    // Declared after tables, so the engine and model are built after it and destroyed before it.
    LogGridEngine engine{tables.vtblBTN};
    LogGridModel model{engine};
};

TEST_F(LogGridModelTest, showsEachRecordThroughTheDisplayText) {
    load();
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 11);

    // Compared through shortDateText rather than a literal, so the check follows the date format
    // in use.
    EXPECT_EQ(cell(0, kDate), shortDateText(Date::fromYmd(2026, 12, 11)));
    EXPECT_EQ(cell(0, kTime), "06:00:00");
    EXPECT_EQ(cell(0, kPrompt), "Enter PIN");
    EXPECT_EQ(cell(0, kButton), "Sign On");
    EXPECT_EQ(cell(0, kOrderNo), "1");
    EXPECT_EQ(cell(0, kEmpNo), "7");
    EXPECT_EQ(cell(0, kEmpName), "Zoë Brown");
    EXPECT_EQ(cell(0, kStation), "1");
    // Mode 1 shows as "Tables" and mode 4 as "Delivery / Quick Srv".
    EXPECT_EQ(cell(0, kPosMode), "Tables");
    EXPECT_EQ(cell(1, kPosMode), "Delivery / Quick Srv");
    // Names that resolve to nothing show as nothing.
    EXPECT_EQ(cell(1, kEmpName), "");
    EXPECT_EQ(cell(2, kPosMode), "");
    EXPECT_EQ(cell(2, kPrompt), "");

    // Numbers align right and text left; cell (0, 0) is read-only.
    const auto alignment = [&](int column) {
        return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_TRUE(alignment(kEmpNo) & Qt::AlignRight);
    EXPECT_TRUE(alignment(kPrompt) & Qt::AlignLeft);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(LogGridModelTest, followsTheTableThroughLoadsAndCloses) {
    // Resets are checked as more than zero, not an exact count, so a load may reset more than
    // once.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(model.rowCount(), 0);
    load();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_GT(resets.count(), 0);

    // Closing the table empties the model, and reading a row that is gone gives an empty string.
    tables.vtblBTN.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(cell(0, kPrompt), "");
}

TEST_F(LogGridModelTest, aModelGoneBeforeItsTableLeavesTheTableUsable) {
    {
        // An engine and model destroyed while the table lives must leave nothing on the table that
        // stops the next load.
        LogGridEngine shortLivedEngine(tables.vtblBTN);
        const LogGridModel shortLived(shortLivedEngine);
    }
    load();
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(LogGridModelTest, showsTheEnginesFilteredAndGroupedRows) {
    load();
    // Employee 7 pressed twice, Sign On and Clock Out, so the filter keeps two rows.
    FilterGroup root;
    root.children.emplace_back(
        FilterCondition::compare(kEmpNo, FilterOperator::Equal, Value::smallInt(7)));
    engine.setFilter(root);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(1, kButton), "Clock Out");

    // Those two rows fall into two groups, collapsed at first; group rows show no cell text, only
    // their GroupTextRole.
    engine.setGrouping({kPosMode});
    ASSERT_EQ(model.rowCount(), 2);  // two collapsed groups: no mode, then "Tables"
    EXPECT_TRUE(model.index(0, 0).data(LogGridModel::IsGroupRowRole).toBool());
    EXPECT_EQ(model.index(1, 0).data(LogGridModel::GroupTextRole).toString(), "POS Mode : Tables");
    EXPECT_EQ(cell(1, kButton), "");

    // Opening group 1, Tables, puts its one record, Sign On, at row 2.
    engine.setExpanded(1, true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.index(1, 0).data(LogGridModel::GroupExpandedRole).toBool());
    EXPECT_EQ(cell(2, kButton), "Sign On");
}

TEST_F(LogGridModelTest, groupRowsOpenAndCloseFromTheKeyboardAndMouse) {
    load();
    LogGrid grid(tables.vtblBTN);
    grid.resize(600, 300);
    grid.engine()->setGrouping({kPosMode});
    LogGridView& view = *grid.viewBTNLog();
    ASSERT_EQ(view.model()->rowCount(), 3);

    view.setCurrentIndex(view.model()->index(1, 0));
    // Right on group row 1 opens it in place, adding one record and keeping the focus on the group
    // row; Minus closes it.
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(view.currentIndex().row(), 1);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(view.model()->rowCount(), 3);

    // Row 2 is the next group row once the first is closed; a double-click on its cell opens it
    // and a click 6 pixels from the left edge closes it again.
    const QRect second = view.visualRect(view.model()->index(2, 3));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(view.model()->rowCount(), 4);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(6, second.center().y()));
    EXPECT_EQ(view.model()->rowCount(), 3);
}

TEST(LogGridView, showsNoDataToDisplayWhileItHasNoRow) {
    testing::TempFolder folder;
    LogTables tables;
    LogGridEngine engine(tables.vtblBTN);
    LogGridModel model(engine);
    LogGridView view;
    view.setModel(&model);
    view.resize(400, 200);

    // With no rows the view paints its message; a top strip 30 pixels high that is not blank shows
    // something was drawn.
    const QImage dataArea =
        view.viewport()->grab().toImage().copy(0, 0, view.viewport()->width(), 30);
    EXPECT_TRUE(testing::isNotBlank(dataArea));
}

// A shown grid over a session made for searching the "Button Pressed" column.
class LogGridKeysTest : public ::testing::Test {
protected:
    LogGridKeysTest() {
        std::filesystem::current_path(folder.path());
        testing::writeEmployees(folder / "EMPLOYEE.DBF", {{"7", "Ann Lee"}});
        // Button texts share prefixes on purpose: "Sign On" and "Sign Off" for wrapping, "Burger"
        // for "bu"; prompts start with E or O.
        testing::writeSession(folder / "BTN00001.DBF",
                              pressesOf({{"7", "1", "Enter PIN", "Sign On"},
                                         {"7", "4", "Order Type", "Dine In"},
                                         {"7", "1", "Enter Item", "Burger"},
                                         {"7", "4", "Order Type", "Delivery"},
                                         {"7", "9", "", "Sign Off"}}));
        tables.dbTovan.setDataPath(".\\");
        tables.copyEmployees();
        tables.copySession("BTN00001.DBF");
        grid.resize(700, 300);
        grid.show();
    }

    void focus(int row, int column) { view.setCurrentIndex(view.model()->index(row, column)); }
    int row() const { return view.currentIndex().row(); }
    QString focusedText() const { return view.currentIndex().data().toString(); }
    void ctrl(Qt::Key key) { QTest::keyClick(&view, key, Qt::ControlModifier); }

    // isRowSelected with the root parent is true only when every column of the row is selected.
    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (int r = 0; r < view.model()->rowCount(); ++r) {
            if (view.selectionModel()->isRowSelected(r, {})) {
                rows.push_back(r);
            }
        }
        return rows;
    }

    testing::TempFolder folder;
    LogTables tables;
    LogGrid grid{tables.vtblBTN};
    LogGridView& view = *grid.viewBTNLog();
};

TEST_F(LogGridKeysTest, typingFindsFromTheFocusedRowWrapsAndKeepsOnlyCharactersThatFind) {
    focus(1, kButton);
    // From row 1, "si" first matches Sign Off at row 4, searching down from the focused row before
    // wrapping.
    QTest::keyClicks(&view, "si");
    EXPECT_EQ(row(), 4);  // from the focused row down first
    EXPECT_EQ(view.searchText(), "si");

    QTest::keyClicks(&view, "gn o");
    EXPECT_EQ(row(), 4);  // "Sign Off" still matches
    // "sign on" matches only Sign On, so the search wraps to row 0.
    QTest::keyClick(&view, 'n');
    EXPECT_EQ(row(), 0);  // wrapped round to "Sign On"
    EXPECT_EQ(view.currentIndex().column(), kButton);
    EXPECT_EQ(selectedRows(), std::vector<int>{0});

    // x would make a text nothing matches, so it is dropped and the focus stays.
    QTest::keyClick(&view, 'x');
    EXPECT_EQ(view.searchText(), "sign on");
    EXPECT_EQ(row(), 0);

    // Backspace shortens the text without moving the focus.
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(view.searchText(), "sign o");
    EXPECT_EQ(row(), 0);

    // Capitals typed with Shift search the same way.
    QTest::keyClick(&view, Qt::Key_Escape);
    focus(0, kPrompt);
    // From row 0, "OR" finds "Order Type" at row 1, case ignored.
    QTest::keyClicks(&view, "OR");
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(focusedText(), "Order Type");
}

TEST_F(LogGridKeysTest, ctrlDownAndUpStepThroughTheMatchesWithoutWrapping) {
    focus(0, kPrompt);
    // Only "Enter PIN" at row 0 and "Enter Item" at row 2 begin with e; "Order Type" holds an e
    // but is skipped, so matches are from the start of the text.
    QTest::keyClick(&view, 'e');
    ASSERT_EQ(row(), 0);

    ctrl(Qt::Key_Down);
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(selectedRows(), std::vector<int>{2});  // Ctrl does not add to the selection
    ctrl(Qt::Key_Down);
    EXPECT_EQ(row(), 2);  // the last match: no wrap
    ctrl(Qt::Key_Up);
    EXPECT_EQ(row(), 0);
    ctrl(Qt::Key_Up);
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(view.searchText(), "e");

    // Without a search Ctrl+Down is the view's own: the focus moves one row.
    QTest::keyClick(&view, Qt::Key_Escape);
    ctrl(Qt::Key_Down);
    EXPECT_EQ(row(), 1);
}

TEST_F(LogGridKeysTest, escAClickOrAnotherColumnEndTheSearchButMovingDownTheColumnDoesNot) {
    // Each ender is tried after the same start: "bu" lands on Burger at row 2, then Down moves to
    // row 3 and keeps the search.
    const std::vector<std::pair<const char*, std::function<void()>>> enders = {
        {"Esc", [&] { QTest::keyClick(&view, Qt::Key_Escape); }},
        {"click",
         [&] {
             QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                               view.visualRect(view.model()->index(3, kButton)).center());
         }},
        {"Right", [&] { QTest::keyClick(&view, Qt::Key_Right); }},
        {"Home", [&] { QTest::keyClick(&view, Qt::Key_Home); }},
    };
    for (const auto& [name, end] : enders) {
        SCOPED_TRACE(name);
        focus(0, kButton);
        QTest::keyClicks(&view, "bu");
        ASSERT_EQ(row(), 2);
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(row(), 3);
        EXPECT_EQ(view.searchText(), "bu");

        end();
        EXPECT_EQ(view.searchText(), "");
    }
}

TEST_F(LogGridKeysTest, aSearchIntoACollapsedGroupOpensItAndLandsOnTheRecord) {
    // Tables holds Sign On and Burger, Delivery / Quick Srv holds Dine In and Delivery, and the
    // no-mode group holds Sign Off.
    grid.engine()->setGrouping({kPosMode});
    ASSERT_EQ(view.model()->rowCount(), 3);  // no mode, "Delivery / Quick Srv", "Tables"
    focus(0, kButton);

    // 'b' finds Burger inside the collapsed Tables group; opening it adds its two records, 3 + 2 =
    // 5 rows.
    QTest::keyClick(&view, 'b');
    EXPECT_EQ(view.model()->rowCount(), 5);  // "Tables" opened
    EXPECT_TRUE(grid.engine()->isDataRow(row()));
    EXPECT_EQ(focusedText(), "Burger");
    EXPECT_EQ(view.currentIndex().column(), kButton);
    EXPECT_EQ(selectedRows(), std::vector<int>{row()});
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex()).center()));

    // Wrapping round and Ctrl+Down open the groups their matches are hidden in.
    QTest::keyClick(&view, Qt::Key_Escape);
    // 's' from Burger wraps to Sign Off, opening the no-mode group: 5 + 1 = 6 rows.
    QTest::keyClick(&view, 's');
    EXPECT_EQ(focusedText(), "Sign Off");  // the no-mode group, first in display order
    ASSERT_EQ(view.model()->rowCount(), 6);
    focus(3, kButton);  // "Tables" closes; the search goes on in the same column
    QTest::keyClick(&view, Qt::Key_Left);
    ASSERT_EQ(view.model()->rowCount(), 4);
    // From Sign Off at row 1, the next match is Sign On, hidden again in the closed Tables group,
    // so it reopens: 4 + 2 = 6 rows.
    focus(1, kButton);
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focusedText(), "Sign On");
    EXPECT_EQ(view.model()->rowCount(), 6);
    EXPECT_EQ(view.searchText(), "s");
}

TEST_F(LogGridKeysTest, theFocusedCellMarksTheMatchedText) {
    focus(2, kButton);
    // The cell's rectangle and a plain grab are taken before typing; only pixels inside that cell
    // may change, and Escape must restore the first image exactly.
    const QRect cell = view.visualRect(view.currentIndex());
    const QImage plain = view.viewport()->grab().toImage();
    QTest::keyClicks(&view, "bur");
    const QImage marked = view.viewport()->grab().toImage();
    ASSERT_EQ(row(), 2);

    bool differs = false;
    bool differsElsewhere = false;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                (cell.contains(x, y) ? differs : differsElsewhere) = true;
            }
        }
    }
    EXPECT_TRUE(differs);
    EXPECT_FALSE(differsElsewhere);

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(view.viewport()->grab().toImage(), plain);
}

TEST_F(LogGridKeysTest, copyTakesTheHeaderRowsOrderAndEverySelectedRange) {
    QHeaderView& header = *view.horizontalHeader();
    for (int column = 0; column < header.count(); ++column) {
        // Only Prompt, Button and Emp No. stay visible, and Button is moved first, so the copy
        // follows header order: Button, Prompt, Emp No.
        header.setSectionHidden(column, column != kPrompt && column != kButton && column != kEmpNo);
    }
    header.moveSection(header.visualIndex(kButton), 0);
    EXPECT_EQ(view.headerColumns(), (std::vector<int>{kButton, kPrompt, kEmpNo}));

    focus(0, kButton);
    QItemSelection more;
    // Rows 2 and 3 across all 11 columns join row 0, selected by the focus; the copy lists them
    // top to bottom, tab-separated, with CRLF between lines and none after the last.
    more.select(view.model()->index(2, 0), view.model()->index(3, 10));
    view.selectionModel()->select(more, QItemSelectionModel::Select);

    const QString expected =
        "Button Pressed\tPOS Prompt\tEmp No.\r\n"
        "Sign On\tEnter PIN\t7\r\n"
        "Burger\tEnter Item\t7\r\n"
        "Delivery\tOrder Type\t7";
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.clear();
    ctrl(Qt::Key_C);
    EXPECT_EQ(clipboard.text(), expected);

    clipboard.clear();
    ctrl(Qt::Key_Insert);
    EXPECT_EQ(clipboard.text(), expected);

    // Nothing selected: the header line alone.
    view.selectionModel()->clearSelection();
    ctrl(Qt::Key_C);
    EXPECT_EQ(clipboard.text(), "Button Pressed\tPOS Prompt\tEmp No.");

    // Del, Ctrl+Del and Insert change nothing.
    view.selectAll();
    QTest::keyClick(&view, Qt::Key_Delete);
    ctrl(Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Insert);
    EXPECT_EQ(view.model()->rowCount(), 5);
    EXPECT_EQ(selectedRows().size(), 5U);
}

TEST_F(LogGridKeysTest, tabLeavesTheRowsForTheFilterPanelAndThenTheGrid) {
    QWidget window;
    // The grid is placed in a window with a line edit after it, so Tab has somewhere to go past
    // the grid.
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&grid);
    auto* next = new QLineEdit(&window);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view.setFocus();
    focus(0, kDate);

    QTest::keyClick(&view, Qt::Key_Tab);
    QPushButton* customize = grid.filterPanel()->customizeButton();
    EXPECT_TRUE(customize->hasFocus());
    QTest::keyClick(customize, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    // The grid is taken out before window is destroyed, since it is a fixture member and window
    // deletes its children.
    layout->removeWidget(&grid);
    grid.setParent(nullptr);
}

}  // namespace
}  // namespace clavix
