#include "LogSession.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DbError.h"
#include "Fifo.h"
#include "FileKinds.h"
#include "GridColumns.h"
#include "HeadOfficeFixture.h"
#include "LogReport.h"
#include "SessionFixture.h"
#include "TempFolder.h"

namespace clavix {
namespace {

using testing::PosSession;
using testing::presses;
using testing::writeEmployees;
using testing::writeLocations;
using testing::writeSession;

std::vector<std::string> shownTexts(const SessionSelection& selection) {
    std::vector<std::string> texts;
    for (const SessionEntry& entry : selection.sessions()) {
        texts.push_back(entry.shownText);
    }
    return texts;
}

// A session started in a fixture folder, the working directory while the test runs, with
// what a window would show recorded.
class LogSessionTest : public ::testing::Test {
protected:
    LogSessionTest() { std::filesystem::current_path(dataFolder.path()); }

    // start() as the window's first showing runs it; the error it shows, if any.
    std::string start() {
        try {
            session.selection().start();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    std::filesystem::path folder(const std::string& name) const {
        const std::filesystem::path path = dataFolder / name;
        std::filesystem::create_directories(path);
        return path;
    }

    testing::TempFolder dataFolder;
    LogSession session;
    QSignalSpy loads{&session, &LogSession::loadStarted};
    QSignalSpy loadEnds{&session, &LogSession::loadEnded};
    QSignalSpy loaded{&session, &LogSession::loaded};
    QSignalSpy aboutToChange{&session, &LogSession::rowsAboutToChangeInPlace};
    QSignalSpy changed{&session, &LogSession::rowsChangedInPlace};
};

// A location list that is no file (a folder, a FIFO, a device) is shown as the error it is, at
// once, rather than taken for a store folder without sessions.
TEST_F(LogSessionTest, aLocationListThatIsNoFileIsAnError) {
    for (const auto& entry : testing::makeFileKinds(dataFolder, "ESTBCNFG.DBF", "")) {
        if (entry.kind == testing::FileKind::Regular ||
            entry.kind == testing::FileKind::Unreadable || entry.path.parent_path() == "/dev") {
            continue;
        }
        SCOPED_TRACE(entry.name);
        std::filesystem::current_path(entry.path.parent_path());
        LogSession fresh;
        std::string shown;
        EXPECT_TRUE(testing::returnsByItself(entry.path, [&] {
            try {
                fresh.selection().start();
            } catch (const std::exception& error) {
                shown = error.what();
            }
        }));
        EXPECT_EQ(shown, "Table, file or directory does not exist.\rFile: ./ESTBCNFG.DBF");
    }
    std::filesystem::current_path(dataFolder.path());
}

// The listing rules, folder by folder: what is listed, what is chosen, and whether a load ran.
TEST_F(LogSessionTest, listsTheFolderAndLoadsTheLastSession) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> listed;
        std::string chosen;
        int loads;
        std::size_t records;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"reserved names skipped",
         {"BTN00001.DBF", "BTN00002.DBF", "BTN00000.DBF", "BTN.DBF"},
         {"1", "2"},
         "BTN00002.DBF",
         1,
         2,
         ""},
        {"upper-cased order, leading blank, hexadecimal",
         {"BTN00010.DBF", "btn00003.dbf", "BTN 0012.DBF", "BTN$001F.DBF"},
         {"12", "31", "3", "10"},
         "BTN00010.DBF",
         1,
         2,
         ""},
        {"only reserved names: employees alone", {"BTN.DBF", "BTN00000.DBF"}, {}, "", 1, 0, ""},
        {"no session file", {"BTN0000001.DBF"}, {}, "", 0, 0, ""},
        {"a name that is no number",
         {"BTN00001.DBF", "BTN12.DBF", "BTN00013.DBF"},
         {"1", "13"},
         "",
         0,
         0,
         "'12.DB' is not a valid integer value"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const testing::TempFolder here;
        std::filesystem::current_path(here.path());
        writeEmployees(here / "EMPLOYEE.DBF");
        for (const std::string& file : test.files) {
            writeSession(here / file, presses(2));
        }
        LogSession fresh;
        QSignalSpy freshLoads(&fresh, &LogSession::loadStarted);
        QSignalSpy freshLoaded(&fresh, &LogSession::loaded);
        std::string error;
        try {
            fresh.selection().start();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        const SessionSelection& selection = fresh.selection();
        EXPECT_EQ(error, test.error);
        EXPECT_EQ(shownTexts(selection), test.listed);
        EXPECT_EQ(selection.chosenSession(), test.chosen);
        EXPECT_EQ(freshLoads.count(), test.loads);
        // Without a load the status texts stay as they were.
        EXPECT_EQ(freshLoaded.count(), test.loads);
        EXPECT_EQ(selection.recordCount(), test.records);
        EXPECT_FALSE(selection.isMarrowby());
        // The employee file's one row and the two fixed employees, or a closed table.
        EXPECT_EQ(fresh.tables().vtblEMP.RecordCount(), test.loads > 0 ? 3u : 0u);
    }
    std::filesystem::current_path(dataFolder.path());
}

TEST_F(LogSessionTest, aFailedSessionIsNotRetriedUntilAnotherIsChosen) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    writeSession(dataFolder / "BTN00001.DBF", presses(3));
    dataFolder.writeBytes("BTN00002.DBF", "not a table");

    EXPECT_EQ(start(), "Unable to open table: ./BTN00002.DBF");
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(loadEnds.count(), 1);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(session.tables().tblBTN.TableName(), "BTN00002.DBF");

    session.selection().loadSession("BTN00002.DBF");
    EXPECT_EQ(loads.count(), 1);
    session.selection().loadSession("BTN00001.DBF");
    EXPECT_EQ(session.selection().sessionInView(), "BTN00001.DBF");
    EXPECT_EQ(session.selection().recordCount(), 3u);
    // The session in view chosen again: no load.
    session.selection().loadSession("BTN00001.DBF");
    EXPECT_EQ(loads.count(), 2);
    EXPECT_THROW(session.selection().loadSession("BTN00002.DBF"), DbError);
    // The previous session's rows stay in view.
    EXPECT_EQ(session.selection().sessionInView(), "BTN00001.DBF");
    EXPECT_EQ(session.selection().recordCount(), 3u);
    EXPECT_EQ(loads.count(), 3);
    EXPECT_EQ(loadEnds.count(), 3);
}

// The employee table fails before the session file is named: choosing that session again
// tries again.
TEST_F(LogSessionTest, aMissingEmployeeTableFailsEveryLoadWithoutNamingTheSession) {
    writeSession(dataFolder / "BTN00001.DBF", presses(2));
    writeSession(dataFolder / "BTN00002.DBF", presses(2));
    const std::string missing = "Table, file or directory does not exist.\rFile: ./EMPLOYEE.DBF";

    EXPECT_EQ(start(), missing);
    EXPECT_EQ(session.tables().tblBTN.TableName(), "BTN00001");
    EXPECT_EQ(loaded.count(), 0);
    try {
        session.selection().loadSession("BTN00002.DBF");
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.what(), missing);
    }
    EXPECT_EQ(loads.count(), 2);
    EXPECT_EQ(loadEnds.count(), 2);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(session.selection().recordCount(), 0u);
}

TEST_F(LogSessionTest, anotherLocationLoadsTheSameFileNameAgainAndTheSameLocationNothing) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    writeSession(dataFolder / "BTN00001.DBF", presses(1));
    for (const auto& [name, rows] : {std::pair{"NORTH", 2}, std::pair{"FITZ", 6}}) {
        writeEmployees(folder(name) / "EMPLOYEE.DBF");
        writeSession(folder(name) / "BTN00102.DBF", presses(rows));
    }
    writeLocations(dataFolder.path(), {{"Northcote", "NORTH\\"}, {"Fitzroy", "FITZ\\"}});
    QSignalSpy chosen(&session, &LogSession::locationChosen);

    EXPECT_EQ(start(), "");
    const SessionSelection& selection = session.selection();
    EXPECT_TRUE(selection.isMarrowby());
    ASSERT_EQ(selection.locations().size(), 2u);
    EXPECT_EQ(selection.locations()[1].name, "Fitzroy");
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toString(), "NORTH\\");
    EXPECT_EQ(selection.locationFolder(), "NORTH\\");
    EXPECT_EQ(selection.recordCount(), 2u);

    session.selection().selectLocation("FITZ\\");
    EXPECT_EQ(selection.locationFolder(), "FITZ\\");
    EXPECT_EQ(session.tables().tblBTN.TableName(), "BTN00102.DBF");
    EXPECT_EQ(selection.recordCount(), 6u);
    EXPECT_FALSE(selection.isDifferentLocation());
    session.selection().selectLocation("FITZ\\");
    session.selection().loadSession("BTN00102.DBF");
    EXPECT_EQ(loads.count(), 2);
}

TEST_F(LogSessionTest, anEmptyLocationListMeansTheWorkingDirectorysSessions) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    writeSession(dataFolder / "BTN00001.DBF", presses(1));
    writeLocations(dataFolder.path(), {});
    QSignalSpy listed(&session, &LogSession::locationsListed);

    EXPECT_EQ(start(), "");
    EXPECT_FALSE(session.selection().isMarrowby());
    EXPECT_EQ(listed.count(), 0);  // the location controls stay hidden
    EXPECT_EQ(session.selection().chosenSession(), "BTN00001.DBF");
    EXPECT_EQ(session.selection().recordCount(), 1u);
}

// A folder that cannot be listed is no folder without sessions: the error says which and why.
TEST_F(LogSessionTest, aLocationFolderThatCannotBeListedFailsAndLoadsNothing) {
    writeEmployees(folder("NORTH") / "EMPLOYEE.DBF");
    writeSession(folder("NORTH") / "BTN00101.DBF", presses(2));
    std::filesystem::create_symlink("LOOP", dataFolder / "LOOP");
    const auto locked = folder("LOCKED");
    writeSession(locked / "BTN00001.DBF", presses(1));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    writeLocations(dataFolder.path(),
                   {{"Northcote", "NORTH\\"}, {"Loop", "LOOP\\"}, {"Locked", "LOCKED\\"}});
    ASSERT_EQ(start(), "");
    QSignalSpy listed(&session, &LogSession::sessionsListed);

    std::vector<std::pair<std::string, std::string>> cases = {
        {"LOOP\\", "Cannot list the folder LOOP\\: Too many levels of symbolic links"}};
    // Root reads any folder.
    if (::geteuid() != 0) {
        cases.emplace_back("LOCKED\\", "Cannot list the folder LOCKED\\: Permission denied");
    }
    for (const auto& [location, message] : cases) {
        SCOPED_TRACE(location);
        try {
            session.selection().selectLocation(location);
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(session.selection().locationFolder(), location);
        EXPECT_TRUE(session.selection().sessions().empty());
        EXPECT_EQ(session.selection().chosenSession(), "");
        EXPECT_EQ(session.selection().recordCount(), 0u);
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // The emptied list is announced, also when its listing fails.
    EXPECT_EQ(listed.count(), static_cast<int>(cases.size()));
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(LogSessionTest, reloadKeepsThePlaceOnlyForTheSessionInView) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    writeSession(dataFolder / "BTN00001.DBF", presses(2));
    PosSession pos(dataFolder / "BTN00002.DBF", presses(3));
    ASSERT_EQ(start(), "");

    pos.append(presses(1).front());
    session.reload("BTN00002.DBF");
    EXPECT_EQ(session.selection().recordCount(), 4u);
    EXPECT_EQ(aboutToChange.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.front().front().toBool());

    // Another session chosen but not yet loaded: a load as any other, no place to keep.
    session.reload("BTN00001.DBF");
    EXPECT_EQ(session.selection().recordCount(), 2u);
    EXPECT_EQ(aboutToChange.count(), 1);

    // A reload that fails still gives the place back.
    dataFolder.writeBytes("BTN00001.DBF", "not a table");
    EXPECT_THROW(session.reload("BTN00001.DBF"), DbError);
    EXPECT_EQ(aboutToChange.count(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(loadEnds.count(), loads.count());
}

TEST_F(LogSessionTest, reloadWithNoSessionListedDoesNothing) {
    ASSERT_EQ(start(), "");
    EXPECT_NO_THROW(session.reload(""));
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(aboutToChange.count(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(LogSessionTest, followsOnlyTheNewestSessionAndStopsAtAFailure) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    writeSession(dataFolder / "BTN00001.DBF", presses(5));
    auto pos = std::make_unique<PosSession>(dataFolder / "BTN00002.DBF", presses(30));
    ASSERT_EQ(start(), "");
    QSignalSpy stopped(&session, &LogSession::followStopped);

    EXPECT_FALSE(session.isFollowing());
    session.setFollowWanted(true);
    EXPECT_TRUE(session.isFollowing());
    session.selection().loadSession("BTN00001.DBF");
    EXPECT_FALSE(session.isFollowing());
    session.selection().loadSession("BTN00002.DBF");
    EXPECT_TRUE(session.isFollowing());

    // Nothing new: the place is not even taken.
    session.followRound();
    EXPECT_EQ(aboutToChange.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    pos->append(presses(1).front());
    pos->append(presses(1).front());
    session.followRound();
    EXPECT_EQ(session.selection().recordCount(), 32u);
    EXPECT_EQ(aboutToChange.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.front().front().toBool());
    EXPECT_EQ(loads.count(), 3);  // no load: only the new records were read

    // Cut short: read again whole, as F5 does.
    pos = std::make_unique<PosSession>(dataFolder / "BTN00002.DBF", presses(7));
    session.followRound();
    EXPECT_EQ(session.selection().recordCount(), 7u);
    EXPECT_EQ(loads.count(), 4);
    EXPECT_TRUE(session.isFollowing());

    // Gone: one error, and follow mode is off.
    pos.reset();
    std::filesystem::remove(dataFolder / "BTN00002.DBF");
    session.followRound();
    ASSERT_EQ(stopped.count(), 1);
    EXPECT_EQ(stopped.front().front().toString(),
              "Table, file or directory does not exist.\rFile: ./BTN00002.DBF");
    EXPECT_FALSE(session.isFollowing());
    EXPECT_FALSE(session.isFollowWanted());
    EXPECT_EQ(changed.count(), aboutToChange.count());
    EXPECT_EQ(session.selection().recordCount(), 7u);
}

// Only the row that was last before is the same in both files: an append would show the
// rows of the two files mixed.
TEST_F(LogSessionTest, followReadsALongerFileRenamedOverTheSessionAgainWhole) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    const PosSession pos(dataFolder / "BTN00001.DBF", presses(300));
    ASSERT_EQ(start(), "");
    session.setFollowWanted(true);
    std::vector<testing::PressRecord> replacement = presses(320);
    for (std::size_t row = 0; row + 1 < 300; ++row) {
        replacement[row].prompt = "Replaced";
    }
    writeSession(dataFolder / "NEW.DBF", replacement);
    std::filesystem::rename(dataFolder / "NEW.DBF", dataFolder / "BTN00001.DBF");

    session.followRound();

    EXPECT_EQ(loads.count(), 2);
    EXPECT_TRUE(session.isFollowing());
    const WorkingTable& rows = session.tables().vtblBTN;
    ASSERT_EQ(rows.RecordCount(), 320u);
    const Column& prompts = rows.column(rows.fieldIndex("BTN_PROMPT"));
    for (std::size_t row = 0; row < 320; ++row) {
        ASSERT_EQ(prompts.value(row).AsString(), replacement[row].prompt) << row;
    }
}

// The rows in view after a round are one version of the file, never rows of the file as it
// was beside rows of the file written anew.
TEST_F(LogSessionTest, followShowsAFileWrittenAnewInPlaceAsItNowIs) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    struct Case {
        const char* name;
        int rows;
        std::vector<std::size_t> rewritten;
        int appended;
    };
    for (const Case& test : {Case{"the last row kept, five appended", 40, {0}, 5},
                             Case{"rows 10 and n-1 changed", 100, {10, 99}, 0}}) {
        SCOPED_TRACE(test.name);
        writeSession(dataFolder / "BTN00001.DBF", presses(test.rows));
        if (loads.count() == 0) {
            ASSERT_EQ(start(), "");
        } else {
            session.reload("BTN00001.DBF");
        }
        session.setFollowWanted(true);
        std::vector<testing::PressRecord> file = presses(test.rows + test.appended);
        for (const std::size_t row : test.rewritten) {
            file[row].time = "01000000";
        }
        writeSession(dataFolder / "BTN00001.DBF", file);

        session.followRound();

        const WorkingTable& rows = session.tables().vtblBTN;
        ASSERT_EQ(rows.RecordCount(), file.size());
        const Column& times = rows.column(rows.fieldIndex("BTN_TIME"));
        for (std::size_t row = 0; row < file.size(); ++row) {
            ASSERT_EQ(times.value(row).AsString(), file[row].time) << row;
        }
        EXPECT_TRUE(session.isFollowing());
    }
}

// Rounds come from the watch itself: nobody above the session runs them, and a failure
// reaches the window only as the message follow mode stopped with.
TEST_F(LogSessionTest, followRunsItsOwnRoundsAndStopsWithTheMessage) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    auto pos = std::make_unique<PosSession>(dataFolder / "BTN00001.DBF", presses(3));
    ASSERT_EQ(start(), "");
    QSignalSpy stopped(&session, &LogSession::followStopped);
    session.setFollowWanted(true);

    pos->append(presses(1).front());
    QTRY_COMPARE_WITH_TIMEOUT(session.selection().recordCount(), std::size_t{4}, 5000);
    EXPECT_EQ(changed.count(), 1);

    pos.reset();
    std::filesystem::remove(dataFolder / "BTN00001.DBF");
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 5000);
    EXPECT_FALSE(session.isFollowing());
    EXPECT_EQ(session.selection().recordCount(), 4u);
}

TEST_F(LogSessionTest, printPreparesTheReportFromTheVisibleDataRows) {
    writeEmployees(dataFolder / "EMPLOYEE.DBF");
    std::vector<testing::PressRecord> records = presses(4);
    records[1].station = "2";
    records[3].station = "2";
    writeSession(dataFolder / "BTN00001.DBF", records);
    ASSERT_EQ(start(), "");
    session.engine().setGrouping({kStation});

    LogReport report(session.tables().vtblPrint);
    session.prepareReport(report, {"North", "1"});
    EXPECT_EQ(report.FindObject(u"memoFilter")->text, "<Filter is Empty>");
    EXPECT_EQ(report.FindObject(u"memoSession")->text, subjectLine({"North", "1"}));
    // Every group closed: no data row is in view.
    EXPECT_EQ(session.tables().vtblPrint.RecordCount(), 0u);
    EXPECT_EQ(report.nothingToPrint(), "No rows to print: every group is collapsed");

    session.engine().setAllExpanded(true);
    session.prepareReport(report, {"North", "1"});
    EXPECT_EQ(report.nothingToPrint(), "");
    const WorkingTable& printed = session.tables().vtblPrint;
    ASSERT_EQ(printed.RecordCount(), 4u);
    EXPECT_EQ(printed.column(3).value(0).asSmallInt(), 1);  // BTN_STN, station 1 first
    EXPECT_EQ(printed.column(3).value(2).asSmallInt(), 2);
}

// The caller's store and session name one session; a set's page 1 names the set instead, and
// a session loaded after it is named by the caller again.
TEST(LogSessionSet, printOfASetNamesTheSetAndASessionAfterItItself) {
    const testing::HeadOffice office;
    LogSession session;
    session.selection().start();
    const SetChoice everything{{LocationChoice::Kind::All, {}}, SessionChoice::all()};
    const SessionSet set = session.selection().chooseSet(everything);
    session.selection().loadSet(everything, set);
    session.engine().setAllExpanded(true);

    LogReport report(session.tables().vtblPrint);
    session.prepareReport(report, {"North", "105"});
    EXPECT_EQ(report.FindObject(u"memoSession")->text,
              subjectLine(subjectOfSet(QString::fromStdString(describeSessionSet(set)))));
    EXPECT_EQ(session.tables().vtblPrint.RecordCount(), session.selection().recordCount());

    session.selection().loadSession("BTN00105.DBF");
    session.prepareReport(report, {"North", "105"});
    EXPECT_EQ(report.FindObject(u"memoSession")->text, subjectLine({"North", "105"}));
}

// In any letter case, a set's columns among them; an unknown caption is named with its control
// characters escaped, so that it cannot reach a terminal raw.
TEST(GridColumnOfCaption, findsACaptionOrNamesTheUnknownOne) {
    EXPECT_EQ(gridColumnOfCaption("POS Mode"), kPosMode);
    EXPECT_EQ(gridColumnOfCaption("pos mode"), kPosMode);
    EXPECT_EQ(gridColumnOfCaption("Location"), kLocation);
    EXPECT_EQ(gridColumnOfCaption("session no."), kSessionNo);
    try {
        gridColumnOfCaption("pos\x1b[2J\nmode");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "There is no grid column with the caption \"pos\\x1B[2J\\nmode\".");
    }
}

}  // namespace
}  // namespace clavix
