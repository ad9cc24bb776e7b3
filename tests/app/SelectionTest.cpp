/*
 * Checks how the main window finds and loads sessions, both at start and when the user chooses
 * one. In a single folder it lists BTNnnnnn.DBF files by number and loads the last one before the
 * window is shown, with the splash centred over the window. With a location list in ESTBCNFG.DBF,
 * it shows the location controls and lists the chosen location's folder. Bad names, unreadable
 * files, empty or folderless locations and an emptied location selector are each checked for the
 * error shown, what stays in view and how many loads the probe recorded. Helpers drive the pick
 * lists as a user would and compute centred positions.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "AppFixture.h"
#include "LogGrid.h"
#include "LogGridView.h"
#include "PickList.h"
#include "formLoading.h"

namespace clavix {
namespace {

using testing::entryTexts;
using testing::entryValues;
using testing::gridRows;
using testing::presses;
using testing::writeEmployees;
using testing::writeLocations;
using testing::writeSession;

// Chooses an entry with the arrow key, as a user does; that runs the select handler.
void choose(PickList& list, int index) {
    // Starting one entry before the target makes the Down key land on it; for example,
    // choose(list, 0) sets -1, meaning no entry, and Down then picks entry 0, as a keyboard user
    // would.
    list.setCurrentIndex(index - 1);
    QTest::keyClick(&list, Qt::Key_Down);
}

// Chooses the selected entry again in the drop-down list.
void chooseAgain(PickList& list) {
    // Emitting activated directly repeats the choice of the current entry even though the index
    // does not change.
    emit list.activated(list.currentIndex());
}

QStringList status(const TfrmMain& frmMain) {
    // The session pane, the record count and the grid's record count, in that order; an empty
    // string means the pane is blank.
    return {frmMain.spSession()->text(), frmMain.spRecCount()->text(),
            frmMain.spRecCountGrid()->text()};
}

QPoint centredIn(const QRect& around, const QSize& size) {
    // Uses integer halves of the spare width and height; for example, a 200 by 100 box in (0, 0,
    // 800, 600) starts at (300, 250), and a box larger than the area gets a negative offset.
    return {around.left() + (around.width() - size.width()) / 2,
            around.top() + (around.height() - size.height()) / 2};
}

class SelectionTest : public testing::ViewerTest {
protected:
    void activate() {
        viewer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
    }

    void writeGarbage(const std::filesystem::path& file) const {
        // writeBytes takes a name relative to the data folder, so an absolute path is made
        // relative first.
        dataFolder.writeBytes(std::filesystem::relative(file, dataFolder.path()).string(),
                              "not a table");
    }

    bool splashGone() const {
        return viewer->frmLoading() == nullptr && viewer->findChildren<TfrmLoading*>().isEmpty();
    }
};

TEST_F(SelectionTest, singleFolderListsTheSessionsAndLoadsTheLastBeforeTheWindowAppears) {
    const auto& here = dataFolder.path();
    writeEmployees(here / "EMPLOYEE.DBF");
    writeSession(here / "BTN00001.DBF", presses(3));
    writeSession(here / "BTN00002.DBF", presses(1));
    writeSession(here / "BTN00000.DBF", presses(4));
    // BTN00000.DBF and BTN.DBF are written too, but only sessions 1 and 2 are expected in the
    // list, shown by number with the file name as the value.
    writeSession(here / "BTN.DBF", presses(4));

    const TfrmMain& frmMain = start();

    EXPECT_TRUE(errorBoxes.shown().empty());
    EXPECT_FALSE(frmMain.session().selection().isMarrowby());
    EXPECT_EQ(entryTexts(*frmMain.comboLogFiles()), QStringList({"1", "2"}));
    EXPECT_EQ(entryValues(*frmMain.comboLogFiles()), QStringList({"BTN00001.DBF", "BTN00002.DBF"}));
    EXPECT_EQ(frmMain.comboLogFiles()->text(), "2");
    // The last listed session is the one loaded: session 2, with its one record; the third pane
    // stays blank.
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 2", "1 records", ""}));
    EXPECT_EQ(gridRows(frmMain), 1);
    EXPECT_TRUE(frmMain.lblLocation()->isHidden());
    EXPECT_TRUE(frmMain.comboLocations()->isHidden());
    EXPECT_TRUE(splashGone());

    // The load ran with the splash centred over the window's rectangle at the screen's origin,
    // before the window came on screen and with the location controls already hidden.
    ASSERT_EQ(probe->loads().size(), 1u);
    const auto& load = probe->loads().front();
    // The probe's record shows that the load ran before the window was shown and after the
    // location controls were hidden.
    EXPECT_FALSE(load.mainWindowOnScreen);
    EXPECT_TRUE(load.locationControlsHidden);
    // Its client area at the origin; a window system may already know the frame around it.
    EXPECT_LE(load.mainWindow.left(), 0);
    EXPECT_LE(load.mainWindow.top(), 0);
    EXPECT_GE(load.mainWindow.width(), 734);
    EXPECT_EQ(load.splash.topLeft(), centredIn(load.mainWindow, load.splash.size()));

    // Only then is the window placed in the middle of the work area.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frmMain.pos(), centredIn(workArea, frmMain.frameGeometry().size()));
}

TEST_F(SelectionTest, aNameThatIsNoNumberStopsTheListingWithNothingLoaded) {
    const auto& here = dataFolder.path();
    writeEmployees(here / "EMPLOYEE.DBF");
    writeSession(here / "BTN00001.DBF", presses(3));
    writeSession(here / "BTN00002.DBF", presses(2));
    writeSession(here / "BTN12.DBF", presses(2));
    writeSession(here / "BTN00013.DBF", presses(2));

    TfrmMain& frmMain = start();

    // The bad name raises one error box, yet 1, 2 and 13 are still listed; no entry is chosen,
    // nothing loads, and the window is shown with blank panes until a session is picked.
    EXPECT_EQ(errorBoxes.texts(), QStringList{"'12.DB' is not a valid integer value."});
    EXPECT_EQ(entryTexts(*frmMain.comboLogFiles()), QStringList({"1", "2", "13"}));
    EXPECT_EQ(frmMain.comboLogFiles()->currentIndex(), -1);
    EXPECT_TRUE(probe->loads().empty());
    EXPECT_EQ(gridRows(frmMain), 0);
    EXPECT_EQ(status(frmMain), QStringList({"", "", ""}));
    EXPECT_TRUE(frmMain.isVisible());

    choose(*frmMain.comboLogFiles(), 0);
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 1", "3 records", ""}));
    EXPECT_EQ(gridRows(frmMain), 3);
}

TEST_F(SelectionTest, aFailedSessionKeepsThePreviousRowsAndIsNotRetriedUntilAnotherIsChosen) {
    const auto& here = dataFolder.path();
    writeEmployees(here / "EMPLOYEE.DBF");
    writeSession(here / "BTN00001.DBF", presses(3));
    writeGarbage(here / "BTN00002.DBF");

    TfrmMain& frmMain = start();

    // Start tries the last session, BTN00002.DBF, and fails: the table keeps that name, the grid
    // is empty and the panes are blank.
    const QString unreadable = "Unable to open table: ./BTN00002.DBF.";
    EXPECT_EQ(errorBoxes.texts(), QStringList{unreadable});
    EXPECT_EQ(frmMain.session().tables().tblBTN.TableName(), "BTN00002.DBF");
    EXPECT_EQ(gridRows(frmMain), 0);  // a new listing closed the working copy
    EXPECT_EQ(status(frmMain), QStringList({"", "", ""}));
    EXPECT_TRUE(splashGone());

    // Later loads put the splash over the main window wherever it is now.
    frmMain.move(300, 200);
    choose(*frmMain.comboLogFiles(), 0);
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 1", "3 records", ""}));
    // Two loads are recorded, the failed one at start included, so the probe counts attempts and
    // not only successes.
    ASSERT_EQ(probe->loads().size(), 2u);
    const QRect splash = probe->loads().back().splash;
    EXPECT_EQ(splash.topLeft(), centredIn(frmMain.frameGeometry(), splash.size()));

    // Picking the damaged session again fails a second time, while session 1's three rows and its
    // panes stay.
    choose(*frmMain.comboLogFiles(), 1);
    EXPECT_EQ(errorBoxes.texts(), QStringList({unreadable, unreadable}));
    EXPECT_EQ(gridRows(frmMain), 3);  // the previous session stays in view
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 1", "3 records", ""}));
    EXPECT_TRUE(splashGone());

    // The failed file is the one last attempted: leaving or choosing it again does nothing.
    frmMain.comboLogFilesExit();
    chooseAgain(*frmMain.comboLogFiles());
    // Still two error boxes and three loads: the failed start, session 1, and the second failed
    // try, which neither leaving the selector nor choosing again repeats.
    EXPECT_EQ(errorBoxes.shown().size(), 2u);
    EXPECT_EQ(probe->loads().size(), 3u);
}

class LocationTest : public SelectionTest {
protected:
    LocationTest() {
        // The head office's own sessions are never listed in location mode.
        writeEmployees(dataFolder.path() / "EMPLOYEE.DBF");
        writeSession(dataFolder / "BTN00001.DBF", presses(1));
        // The head office keeps its own session 1; NORTH holds sessions 101 and 102, and FITZ only
        // a 102 of six presses.
        const auto north = folder("NORTH");
        writeEmployees(north / "EMPLOYEE.DBF");
        writeSession(north / "BTN00101.DBF", presses(2));
        writeSession(north / "BTN00102.DBF", presses(4));
        const auto fitz = folder("FITZ");
        writeEmployees(fitz / "EMPLOYEE.DBF");
        writeSession(fitz / "BTN00102.DBF", presses(6));
    }
};

TEST_F(LocationTest, startsWithTheFirstLocationsLastSession) {
    // Folders are given with a trailing backslash and are read back the same way from
    // locationFolder and the database's data path.
    writeLocations(dataFolder.path(), {{"Northcote", "NORTH\\"}, {"Fitzroy", "FITZ\\"}});
    const TfrmMain& frmMain = start();

    // Northcote comes first, so its last session, 102 with four presses, loads at start.
    EXPECT_TRUE(errorBoxes.shown().empty());
    EXPECT_TRUE(frmMain.session().selection().isMarrowby());
    EXPECT_FALSE(frmMain.lblLocation()->isHidden());
    EXPECT_FALSE(frmMain.comboLocations()->isHidden());
    EXPECT_EQ(entryTexts(*frmMain.comboLocations()), QStringList({"Northcote", "Fitzroy"}));
    EXPECT_EQ(frmMain.comboLocations()->text(), "Northcote");
    EXPECT_EQ(frmMain.session().selection().locationFolder(), "NORTH\\");
    EXPECT_EQ(frmMain.session().tables().dbTovan.DataPath(), "NORTH\\");
    EXPECT_EQ(entryTexts(*frmMain.comboLogFiles()), QStringList({"101", "102"}));
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 102", "4 records", ""}));
    EXPECT_FALSE(frmMain.session().selection().isDifferentLocation());
}

TEST_F(LocationTest, aLocationWithoutSessionsEmptiesTheStatusAndLoadsNothing) {
    folder("EMPTY");
    writeLocations(dataFolder.path(),
                   {{"Northcote", "NORTH\\"}, {"Empty", "EMPTY\\"}, {"No separator", "FITZ"}});
    TfrmMain& frmMain = start();

    for (const int location : {1, 2}) {
        choose(*frmMain.comboLocations(), location);
        EXPECT_EQ(frmMain.comboLogFiles()->count(), 0) << location;
        EXPECT_EQ(gridRows(frmMain), 0) << location;
        EXPECT_EQ(status(frmMain), QStringList({"", "", ""})) << location;
    }
    // The folder is kept exactly as written in the location list.
    EXPECT_EQ(frmMain.session().selection().locationFolder(), "FITZ");
    // Only Northcote's start load was made; neither of the other locations loads anything or
    // raises an error.
    EXPECT_EQ(probe->loads().size(), 1u);
    EXPECT_TRUE(errorBoxes.shown().empty());
}

TEST_F(LocationTest, aLocationWithoutFolderIsReadByItsName) {
    writeLocations(dataFolder.path(), {{"Nowhere", ""}, {"Fitzroy", "FITZ\\"}});
    TfrmMain& frmMain = start();

    // The first location has no folder to select it by: nothing is selected or listed.
    EXPECT_EQ(frmMain.comboLocations()->currentIndex(), -1);
    EXPECT_EQ(frmMain.comboLogFiles()->count(), 0);
    EXPECT_TRUE(probe->loads().empty());

    // Picking Fitzroy loads its session 102 with six presses; picking the folderless location then
    // uses its name as the folder.
    choose(*frmMain.comboLocations(), 1);
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 102", "6 records", ""}));
    choose(*frmMain.comboLocations(), 0);
    EXPECT_EQ(frmMain.session().selection().locationFolder(), "Nowhere");
    EXPECT_EQ(frmMain.session().tables().dbTovan.DataPath(), "Nowhere");
}

TEST_F(LocationTest, anUnreadableLocationListLeavesSingleFolderModeWithNothingLoaded) {
    writeGarbage(dataFolder / "ESTBCNFG.DBF");
    const TfrmMain& frmMain = start();

    // The unreadable list raises one error, and the window falls back to single-folder mode with
    // no session listed, not even the head office's own session 1.
    EXPECT_EQ(errorBoxes.texts(), QStringList{"Unable to open table: ./ESTBCNFG.DBF."});
    EXPECT_FALSE(frmMain.session().selection().isMarrowby());
    EXPECT_TRUE(frmMain.comboLocations()->isHidden());
    EXPECT_EQ(frmMain.comboLogFiles()->count(), 0);
    EXPECT_TRUE(probe->loads().empty());
    EXPECT_FALSE(frmMain.session().tables().tblESTBCNFG.isActive());
    // The window is still placed and shown.
    EXPECT_TRUE(frmMain.isVisible());
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frmMain.pos(), centredIn(workArea, frmMain.frameGeometry().size()));
}

TEST_F(LocationTest, leavingAnEmptiedLocationSelectorListsTheWorkingDirectory) {
    writeLocations(dataFolder.path(), {{"Northcote", "NORTH\\"}, {"Fitzroy", "FITZ\\"}});
    TfrmMain& frmMain = start();
    activate();

    // Delete in the focused location selector empties it without loading; moving the focus to the
    // grid then runs the exit handler, which takes an empty folder and lists the head office's
    // session 1.
    frmMain.comboLocations()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(frmMain.comboLocations(), Qt::Key_Delete);
    EXPECT_EQ(probe->loads().size(), 1u);
    frmMain.gridBTNLog()->viewBTNLog()->setFocus(Qt::MouseFocusReason);

    EXPECT_EQ(frmMain.session().selection().locationFolder(), "");
    EXPECT_EQ(frmMain.session().tables().dbTovan.DataPath(), "");
    EXPECT_EQ(entryTexts(*frmMain.comboLogFiles()), QStringList({"1"}));
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 1", "1 records", ""}));
}

TEST_F(SelectionTest, aSessionPickedByTypingLoadsWhenTheFocusLeaves) {
    writeEmployees(dataFolder.path() / "EMPLOYEE.DBF");
    writeSession(dataFolder / "BTN00001.DBF", presses(3));
    writeSession(dataFolder / "BTN00002.DBF", presses(2));
    TfrmMain& frmMain = start();
    activate();

    frmMain.comboLogFiles()->setFocus(Qt::TabFocusReason);
    // Typing 1 changes only the shown text; the load waits for the focus to leave the selector.
    QTest::keyClicks(frmMain.comboLogFiles(), "1");
    EXPECT_EQ(frmMain.comboLogFiles()->text(), "1");
    EXPECT_EQ(probe->loads().size(), 1u);

    // Another window, the splash included, takes the focus without running the exit handler.
    QWidget otherWindow;
    otherWindow.show();
    otherWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
    EXPECT_EQ(probe->loads().size(), 1u);
    activate();

    // Tab leaves the selector inside the window, so the typed session 1 loads as the second load.
    QTest::keyClick(frmMain.comboLogFiles(), Qt::Key_Tab);
    EXPECT_EQ(probe->loads().size(), 2u);
    EXPECT_EQ(status(frmMain), QStringList({"Session No. 1", "3 records", ""}));
}

}  // namespace
}  // namespace clavix
