/*
 * Checks session sets, where several sessions, possibly from several locations, are read together
 * into one grid on background threads while a SetLoadPanel shows progress. writeStore builds a
 * store of four sessions over three days with session 3 unreadable, which every set must skip and
 * report. Tests cover the session list's date and count details, loading and reloading sets,
 * follow mode, the progress panel, and the chooser dialog's mapping from its controls to a
 * SetChoice. A last test checks that the window's threaded load matches a synchronous
 * SessionSelection load cell for cell. The fixture helpers wait both for the list details and for
 * the panel to close before anything is read.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "DisplayText.h"
#include "HeadOfficeFixture.h"
#include "LogGrid.h"
#include "LogGridEngine.h"
#include "LogGridView.h"
#include "SessionListDelegate.h"
#include "SessionSetDialog.h"
#include "SetLoadPanel.h"
#include "SkippedFilesDialog.h"

namespace clavix {
namespace {

using testing::entryTexts;
using testing::gridRows;
using testing::presses;
using testing::PressRecord;
using testing::writeEmployees;
using testing::writeLocations;
using testing::writeSession;

// Dates are written as YYYYMMDD; for example, 20261209 shows in the list as Wed 9 Dec 2026.
std::vector<PressRecord> pressesOn(const std::string& date, int count) {
    std::vector<PressRecord> records = presses(count);
    for (PressRecord& record : records) {
        record.date = date;
    }
    return records;
}

// A store of four sessions over three days, the third damaged past reading.
void writeStore(const std::filesystem::path& store) {
    writeEmployees(store / "EMPLOYEE.DBF");
    writeSession(store / "BTN00001.DBF", pressesOn("20261209", 2));
    writeSession(store / "BTN00002.DBF", pressesOn("20261210", 3));
    // Written as raw bytes rather than as a table, so the file exists and is listed but cannot be
    // read.
    std::ofstream(store / "BTN00003.DBF", std::ios::binary) << "not a table";
    writeSession(store / "BTN00004.DBF", pressesOn("20261211", 4));
}

QStringList detail(const PickList& list, int index) {
    // An entry's detail is a list of strings, the date first and then the press count, read
    // through the delegate's role.
    return list.itemData(index, SessionListDelegate::kSessionDetailRole).toStringList();
}

class SessionSetTest : public testing::ViewerTest {
protected:
    TfrmMain& startInStore() {
        writeStore(dataFolder.path());
        TfrmMain& frmMain = start();
        waitForHeadlines(frmMain);
        return frmMain;
    }

    static void waitForHeadlines(const TfrmMain& frmMain) {
        const PickList& list = *frmMain.comboLogFiles();
        // Polls until the first entry has its detail, so no test reads the list before the details
        // are filled in.
        QTRY_VERIFY(list.count() > 0 && !detail(list, 0).isEmpty());
    }

    static void waitForSetLoad(const TfrmMain& frmMain) {
        // The panel is removed when a set load ends, so its absence means the load is done; up to
        // 20 seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(frmMain.setLoadPanel() == nullptr, 20000);
    }
};

TEST_F(SessionSetTest, theSessionListShowsEachSessionsDateAndCountWhileItsTextsStayNumbers) {
    const TfrmMain& frmMain = startInStore();
    const PickList& list = *frmMain.comboLogFiles();

    EXPECT_EQ(entryTexts(list), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(list.text(), "4");
    // The entry texts stay bare numbers, while each entry's detail holds its date and press count.
    EXPECT_EQ(detail(list, 0), QStringList({"Wed 9 Dec 2026", "2 presses"}));
    EXPECT_EQ(detail(list, 3), QStringList({"Fri 11 Dec 2026", "4 presses"}));
    EXPECT_EQ(sessionEntrySpoken(list, 1), "2, Thu 10 Dec 2026, 3 presses");
    // A file that cannot be read says so, with the reader's message for a tooltip.
    EXPECT_EQ(detail(list, 2).value(0), "cannot be read");
    EXPECT_TRUE(list.itemData(2, Qt::ToolTipRole).toString().contains("BTN00003.DBF"));
    // The chosen session's date beside the selectors, also read with the selector.
    EXPECT_EQ(frmMain.lblSessionDate()->text(), "Fri 11 Dec 2026");
    // The date label and the selector's accessible description both carry the date of session 4,
    // the one loaded at start.
    EXPECT_EQ(list.accessibleDescription(), "Fri 11 Dec 2026");
    // The drop-down list is wide enough for its three columns.
    const QStyleOptionViewItem option;
    // A sample row of the three columns, separated by three spaces, sets the least width the view
    // must reach.
    EXPECT_GE(list.view()->minimumWidth(),
              list.view()->fontMetrics().horizontalAdvance("4   Fri 11 Dec 2026   4 presses"));
    EXPECT_EQ(frmMain.spSession()->text(), "Session No. 4");
}

TEST_F(SessionSetTest, aSetLoadsPastAnUnreadableFileAndListsIt) {
    TfrmMain& frmMain = startInStore();
    SetChoice all;
    all.sessions = SessionChoice::all();
    frmMain.loadSet(all);
    // The panel is there right after loadSet returns, so the load carries on after the call.
    ASSERT_NE(frmMain.setLoadPanel(), nullptr);
    waitForSetLoad(frmMain);

    EXPECT_TRUE(errorBoxes.shown().empty());
    // Sessions 1, 2 and 4 give 2 + 3 + 4 rows, while the session pane counts four sessions, the
    // skipped one included, and the date label spans 9 to 11 Dec.
    EXPECT_EQ(gridRows(frmMain), 2 + 3 + 4);
    EXPECT_EQ(frmMain.spSession()->text(), "4 sessions");
    EXPECT_EQ(frmMain.spRecCount()->text(), "9 records");
    EXPECT_EQ(frmMain.lblSessionDate()->text(), "9 Dec - 11 Dec 2026");
    EXPECT_EQ(frmMain.frmLoading(), nullptr);
    ASSERT_FALSE(frmMain.btnSkipped()->isHidden());
    EXPECT_EQ(frmMain.btnSkipped()->text(), "1 file skipped");
    ASSERT_EQ(frmMain.skippedFiles().size(), 1u);
    EXPECT_TRUE(frmMain.skippedFiles()[0].first.endsWith("BTN00003.DBF"));
    // Each skipped entry pairs the file path with a reason that is not empty.
    EXPECT_FALSE(frmMain.skippedFiles()[0].second.isEmpty());
    // The selector still shows the session chosen; leaving it keeps the set.
    EXPECT_EQ(frmMain.comboLogFiles()->text(), "4");
    frmMain.comboLogFilesExit();
    EXPECT_EQ(gridRows(frmMain), 9);

    // Choosing a session in the selector shows it alone, as before any set.
    frmMain.comboLogFiles()->setValue("BTN00002.DBF");
    // Setting the value and calling the select handler stand for a user's pick: the grid shows
    // session 2's three rows alone, and the skipped button is hidden.
    frmMain.comboLogFilesSelect();
    EXPECT_EQ(gridRows(frmMain), 3);
    EXPECT_EQ(frmMain.spSession()->text(), "Session No. 2");
    EXPECT_TRUE(frmMain.btnSkipped()->isHidden());
    EXPECT_EQ(frmMain.lblSessionDate()->text(), "Thu 10 Dec 2026");
}

// A range that holds no session (the last seven days of a store closed since) says so and
// leaves the rows and the status texts of what is in view.
TEST_F(SessionSetTest, aRangeWithoutSessionsSaysSoAndKeepsTheRowsInView) {
    TfrmMain& frmMain = startInStore();
    const int rowsInView = gridRows(frmMain);
    SetChoice lastWeek;
    // The seven days before 1 Jan 2031 hold none of the store's December 2026 sessions, so loadSet
    // gives one error box.
    lastWeek.sessions = SessionChoice::lastSevenDays(Date::fromYmd(2031, 1, 1));
    frmMain.loadSet(lastWeek);
    waitForSetLoad(frmMain);

    ASSERT_EQ(errorBoxes.texts().size(), 1);
    EXPECT_TRUE(errorBoxes.texts()[0].startsWith("No session of the chosen locations lies in"));
    EXPECT_EQ(gridRows(frmMain), rowsInView);
    EXPECT_EQ(frmMain.spSession()->text(), "Session No. 4");
    EXPECT_EQ(frmMain.lblSessionDate()->text(), "Fri 11 Dec 2026");
}

TEST_F(SessionSetTest, f5ReadsTheSetAgainAndKeepsTheFocusedRecord) {
    TfrmMain& frmMain = startInStore();
    SetChoice all;
    all.sessions = SessionChoice::all();
    frmMain.loadSet(all);
    waitForSetLoad(frmMain);
    LogGridView& view = *frmMain.gridBTNLog()->viewBTNLog();
    // View row 4, column 2, within the nine ungrouped rows of sessions 1, 2 and 4.
    view.setCurrentIndex(view.model()->index(4, 2));

    // The POS goes on writing the newest session.
    writeSession(dataFolder.path() / "BTN00004.DBF", pressesOn("20261211", 7));
    // reloadSession reads the set again behind the panel; only session 4 grows, from 4 to 7
    // presses, so 2 + 3 + 7 rows come back and record 4 is expected to keep the focus in the same
    // column.
    frmMain.reloadSession();
    ASSERT_NE(frmMain.setLoadPanel(), nullptr);
    waitForSetLoad(frmMain);

    EXPECT_EQ(gridRows(frmMain), 2 + 3 + 7);
    EXPECT_EQ(frmMain.gridBTNLog()->engine()->recordAt(view.currentIndex().row()), 4u);
    EXPECT_EQ(view.currentIndex().column(), 2);
}

TEST_F(SessionSetTest, followModeReadsTheSetAgainWhenItsNewestSessionGrows) {
    TfrmMain& frmMain = startInStore();
    SetChoice lastTwo;
    // Sessions 3 and 4: the damaged session 3 adds no rows, so once session 4 grows to six
    // presses, the grid holds 6 rows.
    lastTwo.sessions = SessionChoice::numbers(3, 4);
    frmMain.loadSet(lastTwo);
    waitForSetLoad(frmMain);
    frmMain.chkFollow()->setChecked(true);
    EXPECT_TRUE(frmMain.isFollowing());

    frmMain.session().followRound();  // nothing new: nothing read
    EXPECT_EQ(frmMain.setLoadPanel(), nullptr);
    writeSession(dataFolder.path() / "BTN00004.DBF", pressesOn("20261211", 6));
    frmMain.session().followRound();
    ASSERT_NE(frmMain.setLoadPanel(), nullptr);
    waitForSetLoad(frmMain);
    EXPECT_EQ(gridRows(frmMain), 6);
    EXPECT_TRUE(frmMain.isFollowing());

    // A set without the newest session is not followed.
    SetChoice older;
    older.sessions = SessionChoice::numbers(1, 2);
    frmMain.loadSet(older);
    waitForSetLoad(frmMain);
    EXPECT_FALSE(frmMain.isFollowing());
}

TEST_F(SessionSetTest, theProgressPanelCountsAndCancelsByButtonOrEscape) {
    QWidget owner;
    owner.resize(600, 400);
    SetLoadPanel panel(&owner);
    QSignalSpy cancelled(&panel, &SetLoadPanel::cancelRequested);
    // Counts are printed with a thousands separator, so 84000 shows as 84,000.
    panel.setProgress(3, 12, 84000);
    EXPECT_EQ(panel.progressLabel()->text(), "3 of 12 sessions, 84,000 presses read");
    panel.cancelButton()->click();
    QTest::keyClick(&panel, Qt::Key_Escape);
    // The button and Escape each request cancelling once, which gives two signals.
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_FALSE(panel.accessibleName().isEmpty());
}

TEST_F(SessionSetTest, theChooserGivesTheChoiceOfItsControls) {
    const Date today = Date::fromYmd(2026, 12, 11);
    // With no earlier choice given, the dialog opens on this session and this location, which map
    // to the Chosen and Current kinds.
    SessionSetDialog dialog({"North", "South", "West"}, std::nullopt, today, nullptr);
    EXPECT_TRUE(dialog.rangeButton(SessionSetDialog::Range::ThisSession)->isChecked());
    EXPECT_TRUE(dialog.locationsButton(SessionSetDialog::Locations::ThisOne)->isChecked());
    EXPECT_EQ(dialog.choice().sessions.kind, SessionChoice::Kind::Chosen);
    EXPECT_EQ(dialog.choice().locations.kind, LocationChoice::Kind::Current);

    struct Case {
        SessionSetDialog::Range range;
        SessionChoice expected;
    };
    const std::vector<Case> cases = {
        {SessionSetDialog::Range::LastSevenDays, SessionChoice::lastSevenDays(today)},
        {SessionSetDialog::Range::ThisMonth, SessionChoice::thisMonth(today)},
        {SessionSetDialog::Range::All, SessionChoice::all()},
        {SessionSetDialog::Range::Dates,
         SessionChoice::dates(Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 2))}};
    dialog.sinceEdit()->setDate(QDate(2026, 12, 2));
    // With since after until, the Dates case still expects 30 Nov to 2 Dec, so the choice puts the
    // two dates in order.
    dialog.untilEdit()->setDate(QDate(2026, 11, 30));  // given the wrong way round
    for (const Case& c : cases) {
        dialog.rangeButton(c.range)->setChecked(true);
        const SessionChoice got = dialog.choice().sessions;
        EXPECT_EQ(got.kind, c.expected.kind) << static_cast<int>(c.range);
        EXPECT_EQ(got.since, c.expected.since) << static_cast<int>(c.range);
        EXPECT_EQ(got.until, c.expected.until) << static_cast<int>(c.range);
        // The date edits are enabled only while the Dates range is checked.
        EXPECT_EQ(dialog.sinceEdit()->isEnabled(), c.range == SessionSetDialog::Range::Dates);
    }

    dialog.locationsButton(SessionSetDialog::Locations::Ticked)->setChecked(true);
    // Ticking items 0 and 2 gives the names North and West, in list order.
    dialog.locationList()->item(0)->setCheckState(Qt::Checked);
    dialog.locationList()->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.choice().locations.kind, LocationChoice::Kind::Named);
    EXPECT_EQ(dialog.choice().locations.names, std::vector<std::string>({"North", "West"}));
    dialog.locationsButton(SessionSetDialog::Locations::All)->setChecked(true);
    EXPECT_EQ(dialog.choice().locations.kind, LocationChoice::Kind::All);
    // Choosing all locations disables the tick list.
    EXPECT_FALSE(dialog.locationList()->isEnabled());

    // Opened again on the choice in view, it shows that choice.
    SessionSetDialog again({"North", "South", "West"}, dialog.choice(), today, nullptr);
    EXPECT_TRUE(again.rangeButton(SessionSetDialog::Range::Dates)->isChecked());
    EXPECT_TRUE(again.locationsButton(SessionSetDialog::Locations::All)->isChecked());
    SetChoice lastWeek;
    lastWeek.sessions = SessionChoice::lastSevenDays(today);
    // An empty location list means a single store, so the dialog builds neither the location
    // buttons nor the list.
    SessionSetDialog week({}, lastWeek, today, nullptr);
    EXPECT_TRUE(week.rangeButton(SessionSetDialog::Range::LastSevenDays)->isChecked());
    // A store's own folder has no locations to choose.
    EXPECT_EQ(week.locationsButton(SessionSetDialog::Locations::All), nullptr);
    EXPECT_EQ(week.locationList(), nullptr);
}

TEST_F(SessionSetTest, aHeadOfficeSetJoinsTheTickedLocations) {
    writeLocations(dataFolder.path(), {{"Northcote", "NORTH\\"}, {"Fitzroy", "FITZ\\"}});
    // NORTH gets the four-session store, and FITZ gets one session of six presses on 11 Dec.
    writeStore(folder("NORTH"));
    const auto fitz = folder("FITZ");
    writeEmployees(fitz / "EMPLOYEE.DBF");
    writeSession(fitz / "BTN00101.DBF", pressesOn("20261211", 6));
    TfrmMain& frmMain = start();
    waitForHeadlines(frmMain);

    SetChoice choice;
    choice.locations.kind = LocationChoice::Kind::All;
    // 10 to 11 Dec over both locations picks NORTH's sessions 2, 3 and 4 and FITZ's session 101;
    // with 3 unreadable, 3 + 4 + 6 rows remain.
    choice.sessions =
        SessionChoice::dates(Date::fromYmd(2026, 12, 10), Date::fromYmd(2026, 12, 11));
    frmMain.loadSet(choice);
    waitForSetLoad(frmMain);

    EXPECT_TRUE(errorBoxes.shown().empty());
    // The damaged session counts as dated like the one before it.
    EXPECT_EQ(gridRows(frmMain), 3 + 4 + 6);
    EXPECT_EQ(frmMain.spSession()->text(), "4 sessions");
    EXPECT_EQ(frmMain.btnSkipped()->text(), "1 file skipped");
    // The location selector still names the first location, while the date label's tooltip names
    // Fitzroy among the set's locations.
    EXPECT_EQ(frmMain.comboLocations()->text(), "Northcote");
    EXPECT_TRUE(frmMain.lblSessionDate()->toolTip().contains("Fitzroy"));
}

// The fixture head office, every session of every location: the window's set, loaded on its
// own threads, holds the rows the session's synchronous load gives, and skips the same files.
TEST(SessionSetHeadOffice, theWindowsSetIsTheSessionsSet) {
    // Runs without the viewer fixture: HeadOffice supplies the head-office data, and ErrorBoxes
    // records any error box shown.
    const testing::HeadOffice office;
    testing::ErrorBoxes errorBoxes;
    SetChoice everything;
    everything.locations.kind = LocationChoice::Kind::All;
    everything.sessions = SessionChoice::all();

    SessionSelection alone;
    alone.start();
    // The expected result comes from a started SessionSelection loading the chosen set directly,
    // without the window.
    const SessionSelection::SetLoadResult expected =
        alone.loadSet(everything, alone.chooseSet(everything));

    TfrmMain frmMain;
    frmMain.show();
    frmMain.loadSet(everything);
    QTRY_VERIFY_WITH_TIMEOUT(frmMain.setLoadPanel() == nullptr, 20000);

    EXPECT_TRUE(errorBoxes.shown().empty());
    const WorkingTable& shown = frmMain.session().tables().vtblBTN;
    const WorkingTable& loaded = alone.tables().vtblBTN;
    // Record and field counts must agree before every cell's display text is compared; the first
    // differing cell stops the test and reports its record and field.
    ASSERT_EQ(shown.RecordCount(), loaded.RecordCount());
    ASSERT_EQ(shown.fieldDefs().size(), loaded.fieldDefs().size());
    for (std::size_t record = 0; record < shown.RecordCount(); ++record) {
        for (int field = 0; field < shown.fieldCount(); ++field) {
            ASSERT_EQ(displayText(shown.column(field), record),
                      displayText(loaded.column(field), record))
                << record << ", " << field;
        }
    }
    ASSERT_EQ(frmMain.skippedFiles().size(), expected.skipped.size());
    // At least one file must be skipped, so the button text is compared against a real count.
    ASSERT_FALSE(expected.skipped.empty());
    EXPECT_EQ(frmMain.btnSkipped()->text(), skippedFilesText(expected.skipped.size()));
    // The session pane counts the members of the set in view.
    EXPECT_EQ(
        frmMain.spSession()->text(),
        QString("%1 sessions").arg(frmMain.session().selection().setInView()->members.size()));
}

}  // namespace
}  // namespace clavix
