#pragma once

#include <QString>
#include <QStringList>

namespace clavix {

// What the viewer's command line asks for: "clavix [FOLDER]", "--help" or "--version".
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    QString folder;  // the data folder to start in; empty for the working directory
    QString error;   // with Fail: what is wrong, for standard error
};

// Reads the arguments, the program's name first. Options the parser does not know (Qt's own,
// before QApplication has taken them out) make a Fail.
CommandLine parseCommandLine(const QStringList& arguments);

// The text of "clavix --help", in line with the manual page.
QString commandLineHelp();

// The text of "clavix --version".
QString commandLineVersion();

}  // namespace clavix
