/*
 * Checks that settings kept in an ini file remember recent folders and the grid layout, that a
 * damaged file or an unusable path reads as nothing remembered, and that the start-up plan is
 * chosen from the command line and the recent list. The settings tests build a DeskSettings over a
 * file in a fresh TempFolder, write or corrupt that file, then read it back through a new
 * instance. The layout test sends a main window's size and columns through saveWindowLayout and
 * restoreWindowLayout. The last test feeds planStart a table of cases and compares the three
 * fields of each plan.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <filesystem>

#include "DeskSettings.h"
#include "LogGrid.h"
#include "LogGridView.h"
#include "StartPlan.h"
#include "TempFolder.h"
#include "WindowLayout.h"
#include "formMain.h"

namespace clavix {
namespace {

// Every instance in these tests is given the same file name inside its folder, so two DeskSettings
// over one folder share one file.
QString settingsFile(const testing::TempFolder& folder) {
    return QString::fromStdString((folder / "clavix.ini").string());
}

TEST(DeskSettings, remembersTheLastEightFoldersNewestFirstEachOnce) {
    const testing::TempFolder folder;
    {
        DeskSettings settings(settingsFile(folder));
        // Ten folders go in, store1 first; with room for eight, store1 and store2 fall out and
        // store10 is newest.
        for (int i = 1; i <= 10; ++i) {
            settings.rememberFolder(QStringLiteral("/srv/pos/store%1").arg(i));
        }
        // The trailing slash must not make this a new entry: store5 moves to the front instead of
        // appearing twice, which is why the list runs store5, store10 down to store6, then store4
        // and store3.
        settings.rememberFolder(QStringLiteral("/srv/pos/store5/"));
    }
    // Written at once: another reader of the file sees them.
    const DeskSettings reread(settingsFile(folder));
    EXPECT_EQ(
        reread.recentFolders(),
        QStringList({"/srv/pos/store5", "/srv/pos/store10", "/srv/pos/store9", "/srv/pos/store8",
                     "/srv/pos/store7", "/srv/pos/store6", "/srv/pos/store4", "/srv/pos/store3"}));
}

TEST(DeskSettings, aDamagedOrUnreadableFileReadsAsNothingRemembered) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case is a file the reader cannot use, either unreadable or naming a column order that
    // is not one of eleven distinct columns. The first string is given its length so that its
    // leading zero byte is kept.
    const std::vector<Case> cases = {
        {"garbage", std::string("\x00\xff[folders\nrecent=\"\x01", 19)},
        {"column order names a column twice",
         "[grid]\ncolumnOrder=\"0,0,2,3,4,5,6,7,8,9,10\"\ncolumnWidths=\"1,1,1,1,1,1,1,1,1,1,"
         "1\"\n"},
        {"too few columns", "[grid]\ncolumnOrder=\"0,1\"\ncolumnWidths=\"10,10\"\n"},
        {"not numbers",
         "[grid]\ncolumnOrder=\"a,b,c,d,e,f,g,h,i,j,k\"\ncolumnWidths=\"1,1,1,1,1,1,1,1,1,1,1\"\n"},
        {"geometry of nonsense", "[window]\ngeometry=@ByteArray(nonsense)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        folder.writeBytes("clavix.ini", c.bytes);
        DeskSettings settings(settingsFile(folder));
        // A layout is asked for by column count; every damaged case must give none.
        EXPECT_FALSE(settings.columnLayout(11).has_value());
        // The recent list may come back in any length, but an empty path must never be among its
        // entries.
        for (const QString& recent : settings.recentFolders()) {
            EXPECT_FALSE(recent.isEmpty());
        }
        // A window restored from it keeps its declared layout.
        TfrmMain frmMain;
        restoreWindowLayout(frmMain, settings);
        // 734 by 459 is the declared size of the main window, and the columns keep their logical
        // order 0 to 10.
        EXPECT_EQ(frmMain.size(), QSize(734, 459));
        EXPECT_EQ(frmMain.gridBTNLog()->viewBTNLog()->headerColumns(),
                  std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    // A folder where the file should be: nothing is remembered, and nothing fails.
    const testing::TempFolder folder;
    // A directory at the file's path makes the file impossible to read or write; the test passes
    // when rememberFolder throws nothing and no layout appears.
    std::filesystem::create_directory(folder / "clavix.ini");
    DeskSettings settings(settingsFile(folder));
    settings.rememberFolder(QStringLiteral("/srv/pos/store1"));
    EXPECT_FALSE(settings.columnLayout(11).has_value());
}

TEST(WindowLayout, theWindowsSizeAndTheColumnsWidthsAndOrderComeBack) {
    const testing::TempFolder folder;
    DeskSettings settings(settingsFile(folder));
    {
        TfrmMain frmMain;
        frmMain.resize(900, 600);
        LogGridView* view = frmMain.gridBTNLog()->viewBTNLog();
        // Moving visual column 0 one place right puts logical column 1 first, so the saved order
        // is 1, 0, 2 and so on, as checked below.
        view->moveColumn(0, +1);  // Date after Time
        // resizeSection takes a logical index, so the width 211 belongs to column 3 whatever its
        // place.
        view->horizontalHeader()->resizeSection(3, 211);
        // This window is destroyed at the end of the scope, so the second window can get its
        // layout only from settings.
        saveWindowLayout(frmMain, settings);
    }
    TfrmMain frmMain;
    restoreWindowLayout(frmMain, settings);
    EXPECT_EQ(frmMain.size(), QSize(900, 600));
    const LogGridView* view = frmMain.gridBTNLog()->viewBTNLog();
    EXPECT_EQ(view->headerColumns(), std::vector<int>({1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(view->horizontalHeader()->sectionSize(3), 211);
}

TEST(StartPlan, theMenuOpensTheLastFolderAndAFileOpensItsFolderWithItsSession) {
    const testing::TempFolder folder;
    folder.writeBytes("BTN00345.DBF", "x");
    const QString file = QString::fromStdString((folder / "BTN00345.DBF").string());
    // A session file given at start should plan its own folder, here this one, with the bare file
    // name as the session.
    const QString store = QString::fromStdString(folder.path().string());
    const QStringList recent = {"/srv/pos/last", "/srv/pos/before"};
    struct Case {
        const char* name;
        CommandLine line;
        QStringList recent;
        StartPlan plan;
    };
    // Every line is a Run command that differs only in the path given and in whether it came from
    // the menu.
    const auto line = [](const QString& given, bool fromMenu) {
        return CommandLine{CommandLine::Action::Run, given, {}, fromMenu, false};
    };
    const auto plan = [](const QString& start, std::optional<std::string> session, bool ask) {
        return StartPlan{start, std::move(session), ask};
    };
    const std::vector<Case> cases = {
        {"terminal, nothing given: the working directory", line({}, false), recent,
         plan({}, {}, false)},
        {"terminal, a folder", line("/srv/pos/x", false), recent, plan("/srv/pos/x", {}, false)},
        {"terminal, a session file", line(file, false), recent, plan(store, "BTN00345.DBF", false)},
        {"menu, nothing remembered: ask", line({}, true), {}, plan({}, {}, true)},
        {"menu, the last folder", line({}, true), recent, plan("/srv/pos/last", {}, false)},
        {"menu, a file given", line(file, true), recent, plan(store, "BTN00345.DBF", false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three plan fields are compared one by one, so a failure names the field that
        // differs.
        const StartPlan planned = planStart(c.line, c.recent);
        EXPECT_EQ(planned.folder, c.plan.folder);
        EXPECT_EQ(planned.sessionFile, c.plan.sessionFile);
        EXPECT_EQ(planned.askForFolder, c.plan.askForFolder);
    }
}

}  // namespace
}  // namespace clavix
