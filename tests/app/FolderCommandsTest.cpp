/*
 * Tests the folder commands that point the viewer at another store's data folder: the notice over
 * an empty grid, Ctrl+O, Open Recent, how the location mode is decided again, a session file given
 * at start, and where the commands sit in the menus and the bottom strip. The fixture builds the
 * viewer and a LoadProbe that counts loads, then a FolderCommands whose folder chooser records the
 * folder it starts in, in asked, and returns whatever the test has put in chosen. Settings live in
 * a TempFolder of their own, so the recent list starts empty in every test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "AboutBox.h"
#include "AppFixture.h"
#include "DeskSettings.h"
#include "FolderCommands.h"
#include "LogGrid.h"
#include "PickList.h"

namespace clavix {
namespace {

using testing::gridRows;
using testing::presses;
using testing::writeEmployees;
using testing::writeLocations;
using testing::writeSession;

// Paths shown to the user carry the platform's separators, so expected texts are converted the
// same way.
QString native(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path.string()));
}

// Separators are skipped so that entry indexes match the numbered entries the user sees.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    return texts;
}

class FolderCommandsTest : public testing::ViewerTest {
protected:
    // The viewer as the program makes it, with the folder commands, the folder dialog
    // answered by `chosen`.
    TfrmMain& startWithFolders() {
        // The viewer and the probe exist before show, so the first load, which happens on show, is
        // counted as well.
        viewer = std::make_unique<TfrmMain>();
        probe = std::make_unique<testing::LoadProbe>(*viewer);
        // The chooser gets its parent widget and the starting folder; it records the start and
        // answers with chosen as it is when the command runs.
        folders = new FolderCommands(*viewer, settings, [this](QWidget*, const QString& start) {
            asked.append(start);
            return chosen;
        });
        viewer->show();
        return *viewer;
    }

    // A store is an employee file and one session, BTN00001, holding the given number of presses.
    void writeStore(const std::filesystem::path& folder, int rows) const {
        std::filesystem::create_directories(folder);
        writeEmployees(folder / "EMPLOYEE.DBF");
        writeSession(folder / "BTN00001.DBF", presses(rows));
    }

    QStringList statusTexts() const {
        return {viewer->spSession()->text(), viewer->spRecCount()->text()};
    }

    testing::TempFolder settingsFolder;
    // Members are built in declaration order, so settingsFolder exists before settings is given a
    // file inside it.
    DeskSettings settings{QString::fromStdString((settingsFolder / "clavix.ini").string())};
    FolderCommands* folders = nullptr;
    QString chosen;
    QStringList asked;
};

TEST_F(FolderCommandsTest, aFolderWithoutSessionsOrLocationsSaysSoBesideTheEmptyGrid) {
    const TfrmMain& frmMain = startWithFolders();

    const QLabel* notice = folders->notice();
    ASSERT_TRUE(notice->isVisible());
    // The starting folder is the current directory, which holds nothing; the notice is rich text,
    // so the path is HTML-escaped.
    EXPECT_TRUE(notice->text().startsWith(
        QStringLiteral("No session logs or location list in %1. Open the store's data folder "
                       "with Ctrl+O.<br>")
            .arg(native(std::filesystem::current_path()).toHtmlEscaped())));
    // The notice is a child of the grid's viewport, so it sits over the empty grid rather than in
    // a dialog.
    EXPECT_EQ(notice->parentWidget(), frmMain.gridBTNLog()->viewBTNLog()->viewport());
    // A folder with neither sessions nor locations is not added to the recent list.
    EXPECT_TRUE(settings.recentFolders().isEmpty());  // nothing there worth remembering

    // The link is the command.
    chosen = QString::fromStdString(folder("store").string());
    // The store is written after chosen is set, which works because the chooser reads chosen only
    // when the link runs the command.
    writeStore(folder("store"), 3);
    // Emitting the link signal with "open" runs the same command as Ctrl+O: the chooser answers,
    // the store loads its 3 rows and the notice goes.
    emit folders->notice()->linkActivated(QStringLiteral("open"));
    EXPECT_EQ(gridRows(frmMain), 3);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(FolderCommandsTest, ctrlOOpensAStoreAsAStartThereWouldAndRemembersIt) {
    const auto first = dataFolder / "first";
    const auto second = dataFolder / "second";
    writeStore(first, 3);
    writeStore(second, 5);
    // The viewer starts in the current directory, so first is both the loaded store and the first
    // recent folder.
    std::filesystem::current_path(first);
    TfrmMain& frmMain = startWithFolders();
    ASSERT_EQ(gridRows(frmMain), 3);
    EXPECT_EQ(settings.recentFolders(), QStringList{QString::fromStdString(first.string())});

    // The same file name in another folder is read from there.
    chosen = QString::fromStdString(second.string());
    frmMain.activateWindow();
    // Key clicks reach a window's shortcuts only once it is active, so activation is awaited
    // before Ctrl+O.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmMain));
    QTest::keyClick(&frmMain, Qt::Key_O, Qt::ControlModifier);

    // The chooser was opened at the folder in use, not at the one about to be chosen.
    EXPECT_EQ(asked, QStringList{QString::fromStdString(first.string())});
    EXPECT_TRUE(errorBoxes.shown().empty());
    // Opening a folder changes the process's current directory, and that is how the same name
    // BTN00001.DBF comes from second, with its 5 rows.
    EXPECT_EQ(std::filesystem::current_path(), second);
    EXPECT_EQ(gridRows(frmMain), 5);
    EXPECT_EQ(statusTexts(), QStringList({"Session No. 1", "5 records"}));
    // Two loads in all: one on show, one after Ctrl+O.
    EXPECT_EQ(probe->loads().size(), 2u);
    EXPECT_EQ(settings.recentFolders(), QStringList({QString::fromStdString(second.string()),
                                                     QString::fromStdString(first.string())}));

    // Open Recent lists them, newest first, and goes back.
    folders->recentMenu()->popup({});
    folders->recentMenu()->hide();
    ASSERT_EQ(actionTexts(*folders->recentMenu()).size(), 2);
    // Entries are numbered with a mnemonic, newest first, so the older folder, first, is entry 2.
    EXPECT_EQ(actionTexts(*folders->recentMenu())[1], "&2 " + native(first));
    folders->recentMenu()->actions()[1]->trigger();
    EXPECT_EQ(gridRows(frmMain), 3);
}

TEST_F(FolderCommandsTest, anotherFolderLeavesNothingOfTheLastOneAndTheLocationModeIsDecidedAgain) {
    const auto office = dataFolder / "office";
    writeStore(office / "north", 4);
    // The office folder has a location list whose one entry points at north/, so opening it shows
    // the location selector and that store's 4 rows.
    writeLocations(office, {{"North", "north/"}});
    const auto empty = folder("empty");
    writeStore(dataFolder.path(), 2);
    TfrmMain& frmMain = startWithFolders();
    ASSERT_EQ(gridRows(frmMain), 2);

    folders->openFolder(QString::fromStdString(office.string()));
    EXPECT_FALSE(frmMain.comboLocations()->isHidden());
    EXPECT_EQ(frmMain.comboLocations()->text(), "North");
    EXPECT_EQ(gridRows(frmMain), 4);
    EXPECT_FALSE(folders->notice()->isVisible());

    // Nothing of office is left after an empty folder: the selector is hidden, no session is
    // listed, the status panes are blank and the notice is back, with no error box.
    folders->openFolder(QString::fromStdString(empty.string()));
    EXPECT_TRUE(frmMain.comboLocations()->isHidden());
    EXPECT_EQ(frmMain.comboLogFiles()->count(), 0);
    EXPECT_EQ(gridRows(frmMain), 0);
    EXPECT_EQ(statusTexts(), QStringList({"", ""}));
    EXPECT_TRUE(folders->notice()->isVisible());
    EXPECT_TRUE(errorBoxes.shown().empty());

    // A folder that does not exist throws, and the current directory stays at the last folder that
    // opened.
    EXPECT_THROW(folders->openFolder(QString::fromStdString((dataFolder / "gone").string())),
                 std::runtime_error);
    EXPECT_EQ(std::filesystem::current_path(), empty);
}

TEST_F(FolderCommandsTest, aSessionFileGivenAtStartIsChosenInPlaceOfTheNewest) {
    writeStore(dataFolder.path(), 3);
    writeSession(dataFolder / "BTN00002.DBF", presses(1));
    viewer = std::make_unique<TfrmMain>();
    // The start session is set before show, so the load on show picks BTN00001 with its 3 rows
    // although BTN00002 is newer.
    viewer->setStartSession("BTN00001.DBF");
    viewer->show();
    EXPECT_EQ(viewer->comboLogFiles()->text(), "1");
    EXPECT_EQ(gridRows(*viewer), 3);
    EXPECT_TRUE(errorBoxes.shown().empty());
}

TEST_F(FolderCommandsTest, aFileThatIsNoListedSessionShowsTheErrorBox) {
    writeStore(dataFolder.path(), 3);
    viewer = std::make_unique<TfrmMain>();
    viewer->setStartSession("EMPLOYEE.DBF");
    viewer->show();
    ASSERT_EQ(errorBoxes.texts().size(), 1);
    // EMPLOYEE.DBF exists in the folder but is no listed session, so the viewer shows one error
    // box and leaves the grid empty.
    EXPECT_TRUE(errorBoxes.texts()[0].startsWith("EMPLOYEE.DBF is not a session file listed in"));
    EXPECT_EQ(gridRows(*viewer), 0);
}

TEST_F(FolderCommandsTest, theCommandsAreInTheMenusAndTheBottomStripsFreeSpace) {
    TfrmMain& frmMain = startWithFolders();
    QAction* quit = addQuitAction(frmMain);
    // The grid's context menu shows the window actions it is given, here the folder commands.
    frmMain.gridBTNLog()->setWindowActions(
        {folders->openFolderAction(), folders->recentMenu()->menuAction()});

    QMenu* gridMenu = frmMain.gridBTNLog()->makeContextMenu();
    const QStringList texts = actionTexts(*gridMenu);
    EXPECT_TRUE(texts.contains("&Open Folder...")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Open &Recent"));
    // makeContextMenu hands the menu to the caller, who deletes it.
    delete gridMenu;

    // Between "Print" and the location label, and next after "Print" for the tab key.
    const QToolButton* button = folders->openFolderButton();
    // The button lies between the Print button and the location label, and follows Print in the
    // focus chain.
    EXPECT_GE(button->geometry().left(), frmMain.RzBitBtn1()->geometry().right());
    EXPECT_LT(button->geometry().right(), frmMain.lblLocation()->geometry().left());
    EXPECT_EQ(frmMain.RzBitBtn1()->nextInFocusChain(), button);
    EXPECT_EQ(button->accessibleName(), "Open Folder...");
    EXPECT_TRUE(button->toolTip().contains("Ctrl+O"));

    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    frmMain.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frmMain));
    // Ctrl+Q runs the quit action added above and closes the window.
    QTest::keyClick(&frmMain, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(frmMain.isVisible());
}

}  // namespace
}  // namespace clavix
