/*
 * Checks that the viewer and clavix-dbf agree, first on single folders and then on sets of
 * sessions across the fixture head office. For each folder case a fresh temporary folder is
 * written and loaded twice. The first load goes through a LogSession started with that folder as
 * the working directory. The second goes through printLoad and printRows, and both results are
 * compared with one expected Outcome. For each set case, the rows the viewer copies (with Location
 * and Session No. put in front for multi-session sets) must equal what printRows writes for the
 * matching DbfRequest.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DbfCommands.h"
#include "GridColumns.h"
#include "HeadOfficeFixture.h"
#include "LogSession.h"
#include "RowsCommand.h"
#include "SessionFixture.h"
#include "SessionSet.h"
#include "TempFolder.h"

namespace clavix {
namespace {

using testing::presses;

// What a user or a caller sees of one load: the error shown, the two status texts, the copy
// of every row.
struct Outcome {
    std::string error;
    std::string status;
    std::string rows;

    // The defaulted comparison checks all three strings, so any difference in error, status or
    // rows fails the case.
    bool operator==(const Outcome&) const = default;
};

// gtest uses this to print both outcomes in full when EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "error \"" << outcome.error << "\", status \"" << outcome.status << "\", rows \""
               << outcome.rows << '"';
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so text that is put in is never replaced again.
    // For example, replacing "/tmp/x/" with "./" in "File: /tmp/x/EMPLOYEE.DBF" gives "File:
    // ./EMPLOYEE.DBF".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The viewer: its session started with the folder as the working directory.
Outcome throughTheViewersSession(const std::filesystem::path& folder) {
    // The viewer's messages name files from the working directory (for example "./EMPLOYEE.DBF"),
    // so the folder must be current before the session is built.
    std::filesystem::current_path(folder);
    LogSession session;
    // The spy is attached before start() so that a loaded signal sent during start is counted.
    QSignalSpy loaded(&session, &LogSession::loaded);
    Outcome outcome;
    try {
        session.selection().start();
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    // The status texts and rows as clavix-dbf prints them: nothing after an error.
    if (!outcome.error.empty()) {
        return outcome;
    }
    // Without a loaded signal the status is two empty lines, which is what clavix-dbf prints for a
    // folder that has no session file.
    if (loaded.count() > 0) {
        outcome.status = "Session No. " + session.selection().chosenSessionNumber() + "\n" +
                         std::to_string(session.selection().recordCount()) + " records\n";
    } else {
        outcome.status = "\n\n";
    }
    std::vector<int> header;
    // Every grid column is copied, so the first line of the copy holds all eleven captions.
    for (int column = 0; column < static_cast<int>(gridColumns.size()); ++column) {
        header.push_back(column);
    }
    const int rows = session.engine().visibleRowCount();
    std::vector<RowRange> all;
    // With no visible rows the range list stays empty, and the copy is the caption line alone, as
    // the "no session file" case expects.
    if (rows > 0) {
        all.push_back({0, rows - 1});
    }
    outcome.rows = session.engine().clipboardText(header, all).toStdString();
    return outcome;
}

// clavix-dbf: load --summary, then rows, of the same folder. Its messages name the folder as
// given where the viewer's name the working directory.
Outcome throughClavixDbf(const std::filesystem::path& folder) {
    const std::string given = folder.string();
    Outcome outcome;
    std::ostringstream status;
    std::ostringstream notes;
    try {
        // The error text has the folder as given replaced by "./", so it reads like the viewer's
        // message, which names the working directory.
        printLoad(given, std::nullopt, true, status, notes);
    } catch (const std::exception& error) {
        outcome.error = replaced(error.what(), given + "/", "./");
    }
    outcome.status = status.str();
    std::ostringstream rows;
    try {
        // The rows are printed even after a load error. They must then fail with the same message
        // and leave the rows empty, matching the viewer, which shows nothing after an error.
        printRows({.folder = given}, rows, notes);
    } catch (const std::exception& error) {
        EXPECT_EQ(replaced(error.what(), given + "/", "./"), outcome.error);
    }
    outcome.rows = rows.str();
    return outcome;
}

TEST(SessionAgreement, theViewerAndClavixDbfLoadEveryFolderAlike) {
    struct Case {
        const char* name;
        std::function<void(const testing::TempFolder&)> write;
        Outcome expected;
    };
    const auto employees = [](const testing::TempFolder& folder) {
        testing::writeEmployees(folder / "EMPLOYEE.DBF");
    };
    const std::string captions =
        "Date\tTime\tPOS Prompt\tButton Pressed\tOrder No.\tEmp No.\tEmployee Name\tStation\t"
        "POS Mode\tArea\tTrans #";
    // Each case writes a folder and gives the one Outcome both paths must give. For example, "two
    // sessions" must show session 2 with its single record, and "reserved names only" shows an
    // empty number and 0 records because BTN00000 is not taken as a session.
    const std::vector<Case> cases = {
        {"two sessions",
         [&](const testing::TempFolder& folder) {
             employees(folder);
             testing::writeSession(folder / "BTN00001.DBF", presses(3));
             testing::writeSession(folder / "BTN00002.DBF", presses(1));
         },
         {"", "Session No. 2\n1 records\n",
          captions + "\r\n12/11/26\t06:00:00\tEnter PIN\tSign On\t1\t1\tAnn Lee\t1\tTables\t1\t1"}},
        {"no session file", employees, {"", "\n\n", captions}},
        {"reserved names only",
         [&](const testing::TempFolder& folder) {
             employees(folder);
             testing::writeSession(folder / "BTN00000.DBF", presses(2));
         },
         {"", "Session No. \n0 records\n", captions}},
        {"no employee table",
         [](const testing::TempFolder& folder) {
             testing::writeSession(folder / "BTN00001.DBF", presses(2));
         },
         {"Table, file or directory does not exist.\rFile: ./EMPLOYEE.DBF", "", ""}},
        {"an unreadable last session",
         [&](const testing::TempFolder& folder) {
             employees(folder);
             testing::writeSession(folder / "BTN00001.DBF", presses(2));
             folder.writeBytes("BTN00002.DBF", "not a table");
         },
         {"Unable to open table: ./BTN00002.DBF", "", ""}},
        {"a name that is no number",
         [&](const testing::TempFolder& folder) {
             employees(folder);
             testing::writeSession(folder / "BTN12.DBF", presses(2));
         },
         {"'12.DB' is not a valid integer value", "", ""}},
    };
    // The viewer's load changes the working directory, so it is put back before clavix-dbf runs.
    // That way the folder path clavix-dbf is given is used unchanged.
    const std::filesystem::path home = std::filesystem::current_path();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const testing::TempFolder folder;
        test.write(folder);
        EXPECT_EQ(throughTheViewersSession(folder.path()), test.expected);
        std::filesystem::current_path(home);
        EXPECT_EQ(throughClavixDbf(folder.path()), test.expected);
    }
}

// The viewer's set: the whole set loaded into its session, every row copied as Ctrl+A, Ctrl+C
// copies the eleven columns, Location and Session No. first from the row's record.
std::string setThroughTheViewer(const SetChoice& choice) {
    LogSession session;
    SessionSelection& selection = session.selection();
    selection.start();
    // chooseSet turns the choice into a SessionSet, and loadSet then loads that set into vtblBTN;
    // the same choice is passed to both.
    const SessionSet set = selection.chooseSet(choice);
    selection.loadSet(choice, set);
    const LogGridEngine& engine = session.engine();
    std::vector<int> header;
    for (int column = 0; column < static_cast<int>(gridColumns.size()); ++column) {
        header.push_back(column);
    }
    const WorkingTable& table = selection.tables().vtblBTN;
    // The two field indexes are looked up in vtblBTN as loaded for this set, so the prefix columns
    // are read from the same table the grid shows.
    const int location = table.fieldIndex(kLocationField);
    const int number = table.fieldIndex(kSessionNoField);
    std::vector<RowRange> all;
    if (engine.visibleRowCount() > 0) {
        all.push_back({0, engine.visibleRowCount() - 1});
    }
    const std::string copied = engine.clipboardText(header, std::move(all)).toStdString();
    // A set of one session is returned as copied, with no Location or Session No. in front.
    if (!set.isMultiSession()) {
        return copied;
    }
    // Line 0 is the captions; line i + 1 is visible row i.
    std::string text = "Location\tSession No.\t";
    std::size_t start = 0;
    for (int line = 0;; ++line) {
        const std::size_t end = copied.find("\r\n", start);
        if (line > 0) {
            // recordAt maps the visible row to its record, so the prefix comes from the row's own
            // record and not from its position in the table.
            const std::size_t record = engine.recordAt(line - 1);
            text += "\r\n" + std::string(table.column(location).text(record)) + "\t" +
                    std::to_string(static_cast<int>(table.column(number).number(record))) + "\t";
        }
        text += copied.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            break;
        }
        // Skips the two characters of "\r\n" to reach the start of the next line.
        start = end + 2;
    }
    return text;
}

// Sets where no window is needed: clavix-dbf rows, which streams a set one session at a time,
// gives the rows the viewer's whole set holds.
TEST(SessionAgreement, theViewerAndClavixDbfLoadEverySetAlike) {
    const testing::HeadOffice office;
    struct Case {
        const char* name;
        SetChoice choice;
        DbfRequest request;
    };
    const std::string here = office.root().path().string();
    // "Two locations' newest" names the locations in the opposite order in the request, so
    // printRows must give the same rows whatever order the names come in. "Over the month's end"
    // gives the date range as since and until instead of as a SessionChoice.
    const std::vector<Case> cases = {
        {"every session of every location",
         {{LocationChoice::Kind::All, {}}, SessionChoice::all()},
         {.folder = here,
          .locations = LocationChoice{LocationChoice::Kind::All, {}},
          .sessions = SessionChoice::all()}},
        {"two locations' newest",
         {{LocationChoice::Kind::Named, {"North", "South"}}, SessionChoice::chosen()},
         {.folder = here,
          .locations = LocationChoice{LocationChoice::Kind::Named, {"South", "North"}}}},
        {"one session of a set",
         {{LocationChoice::Kind::Named, {"South"}}, SessionChoice::numbers(8, 8)},
         {.folder = here,
          .locations = LocationChoice{LocationChoice::Kind::Named, {"South"}},
          .sessions = SessionChoice::numbers(8, 8)}},
        {"over the month's end",
         {{LocationChoice::Kind::All, {}},
          SessionChoice::dates(Date::fromYmd(2026, 11, 30), Date::fromYmd(2026, 12, 1))},
         {.folder = here,
          .locations = LocationChoice{LocationChoice::Kind::All, {}},
          .since = Date::fromYmd(2026, 11, 30),
          .until = Date::fromYmd(2026, 12, 1)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string viewer = setThroughTheViewer(test.choice);
        // Makes sure there is at least one row, so the two sides cannot agree just by both
        // printing nothing.
        EXPECT_NE(viewer.find("\r\n"), std::string::npos) << "no rows";
        std::ostringstream rows;
        std::ostringstream notes;
        printRows(test.request, rows, notes);
        EXPECT_EQ(rows.str(), viewer);
    }
}

}  // namespace
}  // namespace clavix
