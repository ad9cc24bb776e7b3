#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "AboutBox.h"
#include "ApplicationIdentity.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "formMain.h"

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The answer to --help or --version, or nothing when the command line asks for the window.
std::optional<int> answerWithoutWindow(const clavix::CommandLine& commandLine) {
    using Action = clavix::CommandLine::Action;
    switch (commandLine.action) {
        case Action::ShowHelp:
            print(stdout, clavix::commandLineHelp());
            return 0;
        case Action::ShowVersion:
            print(stdout, clavix::commandLineVersion());
            return 0;
        case Action::Fail:
            print(stderr,
                  QStringLiteral("clavix: %1\nTry 'clavix --help'.\n").arg(commandLine.error));
            return 2;
        case Action::Run:
            break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer without a display, so they are read before the GUI starts.
    // Qt's own options (-platform and the like) fail this first reading; QApplication takes
    // them out before the second.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i) {
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const clavix::CommandLine early = clavix::parseCommandLine(rawArguments);
    if (early.action == clavix::CommandLine::Action::ShowHelp ||
        early.action == clavix::CommandLine::Action::ShowVersion) {
        return *answerWithoutWindow(early);
    }

    QApplication application(argc, argv);
    const clavix::CommandLine commandLine = clavix::parseCommandLine(QApplication::arguments());
    if (const auto exitCode = answerWithoutWindow(commandLine)) {
        return *exitCode;
    }
    if (!commandLine.folder.isEmpty() && !QDir::setCurrent(commandLine.folder)) {
        print(stderr, QStringLiteral("clavix: Cannot open the folder \"%1\".\n")
                          .arg(QDir::toNativeSeparators(commandLine.folder)));
        return 1;
    }

    QApplication::setApplicationName(QString::fromLatin1(clavix::kApplicationTitle));
    clavix::setApplicationIdentity();
    clavix::TfrmMain frmMain;
    clavix::addAboutMenu(frmMain);
    frmMain.show();
    return QApplication::exec();
}
