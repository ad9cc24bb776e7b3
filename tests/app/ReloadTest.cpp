/*
 * Checks reloading the session in view with F5 or with the grid's Reload menu entry. The file is
 * read again while the filter, grouping, open groups, selected records, focused cell and scroll
 * position carry over, keyed by record number rather than by view row. A session that has become
 * unreadable shows an error box and leaves the old rows, panes, selection and focus as they were,
 * and the next F5 tries it again. Helpers translate between view rows and records through the grid
 * engine, so selections can be compared across a reload that shifts rows. A last test checks that
 * copying every row gives the same text printRows writes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"
#include "RowsCommand.h"
#include "formLoading.h"

namespace clavix {
namespace {

using testing::gridRows;
using testing::presses;
using testing::PressRecord;
using testing::writeEmployees;
using testing::writeSession;

// Presses whose buttons are the given names in turn, one per record.
std::vector<PressRecord> pressesOf(const std::vector<std::string>& buttons) {
    // presses(n) supplies the rest of each record; only the button is overwritten, by index.
    std::vector<PressRecord> records = presses(static_cast<int>(buttons.size()));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        records[i].button = buttons[i];
    }
    return records;
}

class ReloadTest : public testing::ViewerTest {
protected:
    // Every test here gets an employee table before its session is written and the viewer started.
    ReloadTest() { writeEmployees(dataFolder.path() / "EMPLOYEE.DBF"); }

    std::filesystem::path sessionFile() const { return dataFolder / "BTN00001.DBF"; }

    LogGridView& view() const { return *viewer->gridBTNLog()->viewBTNLog(); }
    LogGridEngine& engine() const { return *viewer->gridBTNLog()->engine(); }

    void pressF5() {
        viewer->activateWindow();
        // Keys reach the grid only in the active window, hence the wait; because this is an ASSERT
        // inside a void helper, a failure ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
        QTest::keyClick(&view(), Qt::Key_F5);
    }

    // The records behind the selected data rows, in display order.
    std::vector<std::size_t> selectedRecords() const {
        std::vector<std::size_t> records;
        for (int row = 0; row < engine().visibleRowCount(); ++row) {
            // The invalid parent index means top-level rows; group header rows are skipped, so
            // only records come out, in visible order.
            if (view().selectionModel()->isRowSelected(row, {}) && engine().isDataRow(row)) {
                records.push_back(engine().recordAt(row));
            }
        }
        return records;
    }

    void selectRecords(const std::vector<std::size_t>& records) const {
        for (const std::size_t record : records) {
            // Each record is mapped to its current view row and selected as a whole row, adding to
            // any selection already made.
            const int row = engine().visibleRowOfRecord(record);
            view().selectionModel()->select(
                viewer->gridBTNLog()->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    void focusRecord(std::size_t record, int column) const {
        // NoUpdate moves the current index without touching the selection, so the records chosen
        // by selectRecords stay selected.
        view().selectionModel()->setCurrentIndex(
            viewer->gridBTNLog()->model()->index(engine().visibleRowOfRecord(record), column),
            QItemSelectionModel::NoUpdate);
    }

    int probeLoads() const { return static_cast<int>(probe->loads().size()); }
    bool splashGone() const {
        // The splash counts as gone only when the window holds no pointer to it and no TfrmLoading
        // child remains.
        return viewer->frmLoading() == nullptr && viewer->findChildren<TfrmLoading*>().isEmpty();
    }
};

TEST_F(ReloadTest, f5ShowsTheAppendedRecordsAndKeepsFilterGroupingSelectionAndFocus) {
    writeSession(sessionFile(), pressesOf({"Latte", "Mocha", "Tea", "Latte", "Mocha", "Tea"}));
    start();
    ASSERT_EQ(viewer->spRecCount()->text(), "6 records");
    // The filter lets Latte and Mocha through, so of the six records 0, 1, 3 and 4 pass.
    engine().checkColumnValues(kButton, {Value::text("Latte"), Value::text("Mocha")});
    engine().setGrouping({kButton});
    engine().setAllExpanded(true);
    // Latte: 0, 3; Mocha: 1, 4.
    ASSERT_EQ(gridRows(*viewer), 6);
    selectRecords({0, 3, 4});
    focusRecord(4, kTime);

    // The POS goes on writing; meanwhile record 0 was rewritten as a press the filter hides.
    writeSession(sessionFile(), pressesOf({"Tea", "Mocha", "Tea", "Latte", "Mocha", "Tea", "Latte",
                                           "Mocha", "Tea"}));
    pressF5();

    EXPECT_TRUE(errorBoxes.shown().empty());
    // One load at start plus one for the reload.
    EXPECT_EQ(probeLoads(), 2);
    EXPECT_TRUE(splashGone());
    EXPECT_EQ(viewer->spSession()->text(), "Session No. 1");
    EXPECT_EQ(viewer->spRecCount()->text(), "9 records");
    EXPECT_TRUE(engine().criteria().active);
    EXPECT_EQ(engine().grouping(), std::vector<int>{kButton});
    // Latte: 3, 6; Mocha: 1, 4, 7; every group still open.
    EXPECT_EQ(gridRows(*viewer), 7);
    EXPECT_EQ(engine().passingRecordCount(), 5u);
    EXPECT_EQ(selectedRecords(), (std::vector<std::size_t>{3, 4}));
    const QModelIndex focused = view().currentIndex();
    ASSERT_TRUE(focused.isValid());
    EXPECT_EQ(engine().recordAt(focused.row()), 4u);
    EXPECT_EQ(focused.column(), kTime);
}

TEST_F(ReloadTest, keepsTheTopRecordOfTheScrolledView) {
    writeSession(sessionFile(), presses(300));
    start();
    // rowAt reads the laid-out viewport, so the window must be on screen before scrolling.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    view().scrollTo(viewer->gridBTNLog()->model()->index(150, 0), QAbstractItemView::PositionAtTop);
    const int top = view().rowAt(0);
    // A top row above 0 proves the scroll took effect, so keeping topRecord across the reload is a
    // real check.
    ASSERT_GT(top, 0);
    const std::size_t topRecord = engine().recordAt(top);

    writeSession(sessionFile(), presses(400));
    pressF5();

    EXPECT_EQ(viewer->spRecCount()->text(), "400 records");
    EXPECT_EQ(gridRows(*viewer), 400);
    EXPECT_EQ(engine().recordAt(view().rowAt(0)), topRecord);
}

TEST_F(ReloadTest, theGridsReloadEntryReloadsLikeF5) {
    writeSession(sessionFile(), presses(2));
    start();
    writeSession(sessionFile(), presses(5));

    QMenu* menu = viewer->gridBTNLog()->makeContextMenu();
    const QList<QAction*> actions = menu->actions();
    ASSERT_FALSE(actions.isEmpty());  // the focused column's entries come first
    // The Reload entry comes last and carries F5 as its shortcut; triggering it loads the
    // five-press file just as the key does.
    EXPECT_EQ(actions.back()->text(), "Reload");
    EXPECT_EQ(actions.back()->shortcut(), QKeySequence(Qt::Key_F5));
    actions.back()->trigger();

    EXPECT_EQ(probeLoads(), 2);
    EXPECT_EQ(viewer->spRecCount()->text(), "5 records");
    EXPECT_EQ(gridRows(*viewer), 5);
}

TEST_F(ReloadTest, aSessionThatBecameUnreadableShowsTheErrorAndKeepsTheRowsInView) {
    // Each case names one way to spoil the session file after it has loaded, and the error box
    // text expected on the next F5.
    struct Case {
        const char* name;
        void (*spoil)(const testing::TempFolder& folder);
        QString error;
    };
    const Case cases[] = {
        {"deleted",
         [](const testing::TempFolder& folder) {
             std::filesystem::remove(folder / "BTN00001.DBF");
         },
         "Table, file or directory does not exist.\nFile: ./BTN00001.DBF."},
        {"damaged",
         [](const testing::TempFolder& folder) {
             folder.writeBytes("BTN00001.DBF", "not a table");
         },
         "Unable to open table: ./BTN00001.DBF."},
    };
    // Every case starts a fresh viewer on a three-press session with record 1 selected and
    // focused; the two resets at the end of the case tear it down before the next start.
    for (const Case& spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        writeSession(sessionFile(), presses(3));
        start();
        selectRecords({1});
        focusRecord(1, kDate);
        const std::vector<std::size_t> before = selectedRecords();
        const QStringList panes{viewer->spSession()->text(), viewer->spRecCount()->text()};

        spoilt.spoil(dataFolder);
        pressF5();

        EXPECT_EQ(errorBoxes.texts().last(), spoilt.error);
        EXPECT_TRUE(splashGone());
        EXPECT_EQ(gridRows(*viewer), 3);
        // The session and record-count panes still show the three-press session that was in view.
        EXPECT_EQ(QStringList({viewer->spSession()->text(), viewer->spRecCount()->text()}), panes);
        EXPECT_EQ(selectedRecords(), before);
        EXPECT_EQ(engine().recordAt(view().currentIndex().row()), 1u);

        // Readable again: F5 tries the same session once more.
        writeSession(sessionFile(), presses(4));
        pressF5();
        EXPECT_EQ(viewer->spRecCount()->text(), "4 records");
        probe.reset();
        viewer.reset();
    }
    EXPECT_EQ(errorBoxes.shown().size(), 2u);
}

TEST_F(ReloadTest, anotherSessionPickedButNotYetLoadedIsLoadedWithoutTheOldPlace) {
    writeSession(dataFolder / "BTN00001.DBF", presses(3));
    writeSession(dataFolder / "BTN00002.DBF", presses(5));
    start();
    selectRecords({1});
    focusRecord(1, kDate);
    // Typed into the selector, not yet left.
    viewer->comboLogFiles()->setValue("BTN00001.DBF");

    // F5 loads the typed BTN00001.DBF with its 3 records instead of BTN00002.DBF, and the
    // selection made on the old session is not carried over.
    pressF5();

    EXPECT_EQ(viewer->spSession()->text(), "Session No. 1");
    EXPECT_EQ(viewer->spRecCount()->text(), "3 records");
    EXPECT_TRUE(selectedRecords().empty());
}

// clavix-dbf rows promises what the window's Ctrl+A, Ctrl+C gives: byte for byte, grouped and
// filtered alike.
TEST_F(ReloadTest, copyingEveryRowGivesWhatClavixDbfRowsPrints) {
    writeSession(sessionFile(), pressesOf({"Soup", "Void", "Beer", "Void"}));
    start();
    engine().setGrouping({kButton});
    engine().setAllExpanded(true);
    view().setFocus();
    // Ctrl+A selects every row; the clipboard is cleared before Ctrl+C so text left from an
    // earlier copy cannot match.
    QTest::keyClick(&view(), Qt::Key_A, Qt::ControlModifier);
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.clear();
    QTest::keyClick(&view(), Qt::Key_C, Qt::ControlModifier);

    std::ostringstream rows;
    std::ostringstream notes;
    // printRows reads the same folder with the same grouping caption and every group open, writing
    // rows to one stream and notes to the other; only the rows are compared.
    printRows({.folder = dataFolder.path().string(),
               .groupCaptions = {"Button Pressed"},
               .expandAll = true},
              rows, notes);
    EXPECT_EQ(clipboard.text().toStdString(), rows.str());
    // rfind starting at position 0 can only match at the start, so this checks that the text
    // begins with the Date header followed by a tab.
    EXPECT_EQ(rows.str().rfind("Date\t", 0), 0u);
}

}  // namespace
}  // namespace clavix
