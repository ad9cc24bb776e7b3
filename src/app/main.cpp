/*
 * Starts the program. The raw command line is parsed before any toolkit object exists, and help,
 * version or a bad option is answered on the console. Otherwise the program builds the
 * application, applies the start plan's folder, and creates the main window with its folder
 * commands, status note and menus. The window is shown before its saved layout is restored, and
 * the layout is saved again once the event loop returns.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "AboutBox.h"
#include "ApplicationIdentity.h"
#include "CommandLine.h"
#include "DeskSettings.h"
#include "ErrorBox.h"
#include "FileAccess.h"
#include "FolderCommands.h"
#include "KeyboardMenus.h"
#include "StartPlan.h"
#include "StatusNote.h"
#include "WindowLayout.h"
#include "formMain.h"

namespace {

// The text is converted to the local 8-bit encoding for the console, and no newline is added, so
// each caller ends its own text.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The answer to --help, --version or a wrong command line, or nothing when the command line
// asks for the window.
std::optional<int> answerWithoutWindow(const clavix::CommandLine& commandLine) {
    using Action = clavix::CommandLine::Action;
    // Help and version exit with 0 and a wrong command line with 2; only Run returns nothing, so
    // main goes on to open the window.
    switch (commandLine.action) {
        case Action::ShowHelp:
            print(stdout, clavix::commandLineHelp());
            return 0;
        case Action::ShowVersion:
            print(stdout, clavix::commandLineVersion());
            return 0;
        case Action::Fail:
            print(stderr, QStringLiteral("clavix: %1\nTry 'clavix --help'.\n")
                              .arg(QString::fromStdString(
                                  clavix::escapedControls(commandLine.error.toStdString()))));
            return 2;
        case Action::Run:
            break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The whole command line is read before the toolkit starts, which needs a display: --help,
    // --version and a wrong option answer without one.
    QStringList rawArguments;
    // Each argument, argv[0] included, is decoded with the local 8-bit encoding, so the parser
    // receives the program name as the first entry.
    for (int i = 0; i < argc; ++i) {
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const clavix::CommandLine commandLine = clavix::parseCommandLine(rawArguments);
    if (const auto exitCode = answerWithoutWindow(commandLine)) {
        return *exitCode;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(clavix::kApplicationTitle));
    clavix::setApplicationIdentity();
    clavix::KeyboardMenus::install();
    clavix::DeskSettings settings;
    clavix::StartPlan plan = clavix::planStart(commandLine, settings.recentFolders());
    // An empty folder means the plan names none and the current directory stays. A failed change
    // is reported on stderr whether or not the program came from the menu.
    if (!plan.folder.isEmpty() && !QDir::setCurrent(plan.folder)) {
        const QString message = clavix::cannotOpenFolderMessage(plan.folder);
        print(stderr, QStringLiteral("clavix: %1\n").arg(message));
        if (!commandLine.fromMenu) {
            return 1;
        }
        // Started from the menu there is no terminal to read: the error box says it, and the
        // window then asks for a folder.
        clavix::showErrorBox(message);
        // The plan is replaced by one with no folder and no session file, so the window opens in
        // the current directory and the deferred question below asks for a folder.
        plan = {.folder = {}, .sessionFile = std::nullopt, .askForFolder = true};
    }

    // setStartSession has to come before show(), because the start session is chosen when the
    // window is first shown.
    clavix::TfrmMain frmMain;
    frmMain.setStartSession(plan.sessionFile);
    auto* folders = new clavix::FolderCommands(frmMain, settings);
    new clavix::StatusNote(frmMain);
    QAction* quit = clavix::addQuitAction(frmMain);
    QAction* openRecent = folders->recentMenu()->menuAction();
    // The same open-folder and recent-folder actions serve the grid's window actions and the About
    // menu, so both reach the same commands.
    frmMain.gridBTNLog()->setWindowActions({folders->openFolderAction(), openRecent});
    clavix::addAboutMenu(frmMain, {folders->openFolderAction(), openRecent, quit});
    frmMain.show();
    clavix::restoreWindowLayout(frmMain, settings);
    // This runs before the event loop, so it prints whatever the two panes hold once the window
    // has been shown. The flush lets a reader on a pipe see the text at once.
    if (commandLine.printStatus) {
        print(stdout, QStringLiteral("%1\n%2\n")
                          .arg(frmMain.spSession()->text(), frmMain.spRecCount()->text()));
        std::fflush(stdout);
    }
    if (plan.askForFolder) {
        // The zero-delay timer puts the folder question off until the event loop runs, and
        // runHandler wraps the call like the window's other handlers.
        QTimer::singleShot(
            0, folders, [folders] { clavix::runHandler([folders] { folders->askForFolder(); }); });
    }
    const int exitCode = QApplication::exec();
    // The layout is saved after exec returns, while frmMain still exists.
    clavix::saveWindowLayout(frmMain, settings);
    return exitCode;
}
