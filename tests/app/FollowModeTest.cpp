/*
 * Tests follow mode, in which the viewer shows rows appended to the newest session while the file
 * is still open. The fixture writes employees, a five-row BTN00001 and a 300-row BTN00002 held
 * open by a PosSession that appends presses to it. Most tests call followRound to run one check at
 * once; one waits for the viewer to notice growth by itself, and one cuts the file short and then
 * removes it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "ErrorBox.h"
#include "GridColumns.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridModel.h"
#include "LogGridView.h"

namespace clavix {
namespace {

using testing::gridRows;
using testing::PosSession;
using testing::presses;
using testing::PressRecord;

class FollowModeTest : public testing::ViewerTest {
protected:
    FollowModeTest() {
        testing::writeEmployees(dataFolder.path() / "EMPLOYEE.DBF");
        testing::writeSession(dataFolder / "BTN00001.DBF", presses(5));
        // Kept as a member so tests can append to the file, replace it with a shorter one or drop
        // it.
        pos = std::make_unique<PosSession>(dataFolder / "BTN00002.DBF", presses(300));
    }

    LogGridView& view() const { return *viewer->gridBTNLog()->viewBTNLog(); }
    LogGridEngine& engine() const { return *viewer->gridBTNLog()->engine(); }

    void appendPresses(int count) {
        for (const PressRecord& press : presses(count)) {
            pos->append(press);
        }
    }

    // Makes a row current at the time column and selects the whole row, as a click would.
    void focusRow(int row) const {
        view().selectionModel()->setCurrentIndex(
            viewer->gridBTNLog()->model()->index(row, kTime),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    std::unique_ptr<PosSession> pos;
};

TEST_F(FollowModeTest, isOffAtStartAndFollowsOnlyTheNewestSession) {
    start();
    ASSERT_EQ(viewer->spSession()->text(), "Session No. 2");
    EXPECT_FALSE(viewer->chkFollow()->isChecked());
    EXPECT_FALSE(viewer->isFollowing());
    EXPECT_EQ(viewer->chkFollow()->text(), "&Follow new rows");

    viewer->chkFollow()->setChecked(true);
    EXPECT_TRUE(viewer->isFollowing());

    viewer->comboLogFiles()->setValue(QStringLiteral("BTN00001.DBF"));
    // The value set above takes effect through comboLogFilesSelect; following holds only while the
    // newest session is shown and the box is ticked.
    viewer->comboLogFilesSelect();
    EXPECT_FALSE(viewer->isFollowing());
    viewer->comboLogFiles()->setValue(QStringLiteral("BTN00002.DBF"));
    viewer->comboLogFilesSelect();
    EXPECT_TRUE(viewer->isFollowing());

    viewer->chkFollow()->setChecked(false);
    EXPECT_FALSE(viewer->isFollowing());
    // With the box unticked a round leaves the count at 300 although two rows were appended.
    appendPresses(2);
    viewer->session().followRound();
    EXPECT_EQ(viewer->spRecCount()->text(), "300 records");
}

TEST_F(FollowModeTest, newRowsComeWithoutALoadAndTheUserStaysWhereHeIs) {
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->chkFollow()->setChecked(true);
    view().scrollTo(viewer->gridBTNLog()->model()->index(100, 0), QAbstractItemView::PositionAtTop);
    focusRow(105);
    const int top = view().rowAt(0);

    appendPresses(3);
    viewer->session().followRound();

    // The only load is the one at start; the new rows arrive without another.
    EXPECT_EQ(probe->loads().size(), 1u) << "no splash, no reload";
    EXPECT_EQ(viewer->spRecCount()->text(), "303 records");
    EXPECT_EQ(gridRows(*viewer), 303);
    EXPECT_EQ(view().currentIndex().row(), 105);
    EXPECT_TRUE(view().selectionModel()->isRowSelected(105, {}));
    // The top visible row is unchanged, so the rows were added below without scrolling the view.
    EXPECT_EQ(view().rowAt(0), top);
    EXPECT_TRUE(errorBoxes.shown().empty());
}

TEST_F(FollowModeTest, onTheLastRowTheViewFollowsTheEnd) {
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->chkFollow()->setChecked(true);
    // Grouping by button and expanding every group makes visible rows differ from records, and the
    // last visible row is a data row at the end.
    engine().setGrouping({kButton});
    engine().setAllExpanded(true);
    const int last = engine().visibleRowCount() - 1;
    focusRow(last);
    view().scrollToBottom();

    appendPresses(40);
    viewer->session().followRound();

    const int newLast = engine().visibleRowCount() - 1;
    // The 40 presses add 40 visible rows, so the new last row is 40 further on.
    ASSERT_EQ(newLast, last + 40);
    EXPECT_EQ(view().currentIndex().row(), newLast);
    EXPECT_EQ(view().currentIndex().column(), kTime);
    // The viewport's lowest pixel row shows the new last row, so the view was scrolled to the end
    // and not left where it was.
    EXPECT_EQ(view().rowAt(view().viewport()->height() - 1), newLast);
}

TEST_F(FollowModeTest, noticesTheFileGrowOnItsOwn) {
    start();
    viewer->chkFollow()->setChecked(true);
    appendPresses(4);
    // QTRY keeps processing events and checking for up to 5000 ms, so the viewer's own watch on
    // the file has time to run.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->spRecCount()->text(), QStringLiteral("304 records"), 5000);
    EXPECT_EQ(gridRows(*viewer), 304);
}

TEST_F(FollowModeTest, aFileCutShortIsReadAgainAndAMissingOneStopsFollowingWithTheError) {
    start();
    viewer->chkFollow()->setChecked(true);
    // The file is rewritten with 7 records, shorter than the 300 already shown, and the round
    // reads it all again while still following.
    pos = std::make_unique<PosSession>(dataFolder / "BTN00002.DBF", presses(7));
    viewer->session().followRound();
    EXPECT_EQ(viewer->spRecCount()->text(), "7 records");
    EXPECT_EQ(gridRows(*viewer), 7);
    EXPECT_TRUE(viewer->isFollowing());

    pos.reset();
    std::filesystem::remove(dataFolder / "BTN00002.DBF");
    viewer->session().followRound();
    ASSERT_EQ(errorBoxes.shown().size(), 1u);
    // The error names the file by its relative path in the current folder; following stops and the
    // grid keeps its 7 rows.
    EXPECT_EQ(errorBoxes.texts().last(),
              "Table, file or directory does not exist.\nFile: ./BTN00002.DBF.");
    EXPECT_FALSE(viewer->chkFollow()->isChecked());
    EXPECT_FALSE(viewer->isFollowing());
    EXPECT_EQ(gridRows(*viewer), 7);
}

}  // namespace
}  // namespace clavix
