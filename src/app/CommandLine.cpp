#include "CommandLine.h"

#include <QCommandLineParser>

#include "ClavixVersion.h"

namespace clavix {

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The data folder."));

    if (!parser.parse(arguments)) {
        return {.action = CommandLine::Action::Fail, .folder = {}, .error = parser.errorText()};
    }
    if (parser.isSet(help)) {
        return {.action = CommandLine::Action::ShowHelp, .folder = {}, .error = {}};
    }
    if (parser.isSet(version)) {
        return {.action = CommandLine::Action::ShowVersion, .folder = {}, .error = {}};
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) {
        return {.action = CommandLine::Action::Fail,
                .folder = {},
                .error = QStringLiteral("Only one folder can be given, not %1.")
                             .arg(folders.join(QStringLiteral(", ")))};
    }
    return {.action = CommandLine::Action::Run, .folder = folders.value(0), .error = {}};
}

QString commandLineHelp() {
    return QStringLiteral(
        "Usage: clavix [FOLDER]\n"
        "       clavix --help | --version\n"
        "\n"
        "Viewer for the button-press logs of a point-of-sale system. It lists the sessions\n"
        "(BTNnnnnn.DBF) of the data folder and loads the newest; in a head-office folder whose\n"
        "ESTBCNFG.DBF lists locations it offers the stores. It never writes to the folder.\n"
        "\n"
        "  FOLDER         the data folder; the current folder when not given\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "Exit status: 0 when the window is closed, 1 when FOLDER cannot be opened,\n"
        "2 when the command line is wrong. See clavix(1).\n");
}

QString commandLineVersion() {
    return QStringLiteral("clavix %1\n").arg(QString::fromLatin1(kVersion));
}

}  // namespace clavix
