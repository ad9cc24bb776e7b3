#pragma once

#include <QString>
#include <QStringList>

namespace clavix {

// What the viewer's command line asks for: "clavix [--from-menu] [FOLDER | SESSION-FILE]",
// "--help" or "--version".
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    QString folder;  // the data folder or a session file in it; empty for the working directory
    QString error;   // with Fail: what is wrong, for standard error
    // Started by the desktop's menu entry: the remembered folder opens when none is given.
    bool fromMenu = false;
    // --print-status: the status bar's texts on standard output once the first load has ended,
    // for a script that checks that a folder loads.
    bool printStatus = false;
};

// Reads the arguments, the program's name first. The toolkit's own options ("-platform
// offscreen", "-style=fusion", ...) are passed over, so the command line is read whole before
// the toolkit starts, which needs a display; any other option it does not know makes a Fail.
CommandLine parseCommandLine(const QStringList& arguments);

// The text of "clavix --help", in line with the manual page.
QString commandLineHelp();

// The text of "clavix --version".
QString commandLineVersion();

}  // namespace clavix
