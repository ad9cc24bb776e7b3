#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DbfCommands.h"
#include "GridColumns.h"
#include "LogSession.h"
#include "RowsCommand.h"
#include "SessionFixture.h"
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

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "error \"" << outcome.error << "\", status \"" << outcome.status << "\", rows \""
               << outcome.rows << '"';
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The viewer: its session started with the folder as the working directory.
Outcome throughTheViewersSession(const std::filesystem::path& folder) {
    std::filesystem::current_path(folder);
    LogSession session;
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
    if (loaded.count() > 0) {
        outcome.status = "Session No. " + session.selection().chosenSessionNumber() + "\n" +
                         std::to_string(session.selection().recordCount()) + " records\n";
    } else {
        outcome.status = "\n\n";
    }
    std::vector<int> header;
    for (int column = 0; column < static_cast<int>(gridColumns.size()); ++column) {
        header.push_back(column);
    }
    const int rows = session.engine().visibleRowCount();
    std::vector<RowRange> all;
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
        printLoad(given, std::nullopt, true, status, notes);
    } catch (const std::exception& error) {
        outcome.error = replaced(error.what(), given + "/", "./");
    }
    outcome.status = status.str();
    std::ostringstream rows;
    try {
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

}  // namespace
}  // namespace clavix
