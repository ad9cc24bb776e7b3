/*
 * Reads the viewer's command line with QCommandLineParser after first taking out the options that
 * Qt itself handles, so the parser sees only the viewer's options and the folder. parseCommandLine
 * turns the result into a CommandLine whose action chooses a run, help, the version or a failure
 * with its message. commandLineHelp and commandLineVersion give the texts printed for help and
 * version.
 */
#include "CommandLine.h"

#include <QCommandLineParser>

#include "ClavixVersion.h"

namespace clavix {

namespace {

// The options every Qt program takes (QGuiApplication, QApplication and the X11 platform),
// with one or two dashes; those of the first list take a value, as the next argument or
// after "=".
const QStringList toolkitOptionsWithValue = {QStringLiteral("platform"),
                                             QStringLiteral("platformpluginpath"),
                                             QStringLiteral("platformtheme"),
                                             QStringLiteral("plugin"),
                                             QStringLiteral("qwindowgeometry"),
                                             QStringLiteral("qwindowicon"),
                                             QStringLiteral("qwindowtitle"),
                                             QStringLiteral("style"),
                                             QStringLiteral("stylesheet"),
                                             QStringLiteral("session"),
                                             QStringLiteral("display"),
                                             QStringLiteral("geometry"),
                                             QStringLiteral("name"),
                                             QStringLiteral("title"),
                                             QStringLiteral("visual"),
                                             QStringLiteral("qmljsdebugger")};
// Toolkit options that take no value: each is dropped alone and never takes the next argument with
// it.
const QStringList toolkitFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                  QStringLiteral("nograb"), QStringLiteral("dograb"),
                                  QStringLiteral("sync")};

// Strips one or two leading dashes and anything from "=" on: "--style=fusion" gives "style" and
// "-display" gives "display". With no "=", indexOf gives -1 and left(-1) keeps the whole name.
QString optionName(const QString& argument) {
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
}

// Keeps the program's name and every argument that does not start with "-". It drops a toolkit
// flag, and drops a toolkit option with a value together with the following argument unless the
// value comes after "=". For example "clavix -platform offscreen /data" becomes "clavix /data".
QStringList withoutToolkitOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" every argument is positional, so "--" and all that follow are kept unchanged,
        // with "--" left in so the parser still treats the rest as arguments.
        if (argument == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            continue;
        }
        const QString name = optionName(argument);
        if (toolkitFlags.contains(name)) {
            continue;
        }
        if (toolkitOptionsWithValue.contains(name)) {
            // The value is the next argument and is skipped along with the option; when the option
            // is last, the extra step just ends the loop.
            if (!argument.contains(QLatin1Char('='))) {
                ++i;
            }
            continue;
        }
        // Any other option stays, so the parser reports it as unknown.
        kept.append(argument);
    }
    return kept;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption fromMenu(
        QStringLiteral("from-menu"),
        QStringLiteral("Started from the desktop's menu: open the last folder used."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption printStatus(
        QStringLiteral("print-status"),
        QStringLiteral("Print the status bar's texts once the first load has ended."));
    parser.addOption(fromMenu);
    parser.addOption(printStatus);
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The data folder."));

    // A parse error, such as an unknown option, wins over everything, including a --help given
    // alongside it.
    if (!parser.parse(withoutToolkitOptions(arguments))) {
        return {.action = CommandLine::Action::Fail, .folder = {}, .error = parser.errorText()};
    }
    // Help is tested before version, so "-h -v" shows the help. Both come before the folder count,
    // so extra folders do not stop them.
    if (parser.isSet(help)) {
        return {.action = CommandLine::Action::ShowHelp, .folder = {}, .error = {}};
    }
    if (parser.isSet(version)) {
        return {.action = CommandLine::Action::ShowVersion, .folder = {}, .error = {}};
    }
    const QStringList folders = parser.positionalArguments();
    // Two or more positional arguments fail, and the message names all of them; with none,
    // value(0) yields an empty folder.
    if (folders.size() > 1) {
        return {.action = CommandLine::Action::Fail,
                .folder = {},
                .error = QStringLiteral("Only one folder can be given, not %1.")
                             .arg(folders.join(QStringLiteral(", ")))};
    }
    return {.action = CommandLine::Action::Run,
            .folder = folders.value(0),
            .error = {},
            .fromMenu = parser.isSet(fromMenu),
            .printStatus = parser.isSet(printStatus)};
}

// This is a fixed text, not built from the parser's options, so an option added or renamed above
// must be changed here too.
QString commandLineHelp() {
    return QStringLiteral(
        "Usage: clavix [FOLDER | SESSION-FILE]\n"
        "       clavix --from-menu [FOLDER | SESSION-FILE]\n"
        "       clavix --help | --version\n"
        "\n"
        "Viewer for the button-press logs of a point-of-sale system. It lists the sessions\n"
        "(BTNnnnnn.DBF) of the data folder and loads the newest; in a head-office folder whose\n"
        "ESTBCNFG.DBF lists locations it offers the stores. It never writes to the folder.\n"
        "\n"
        "  FOLDER         the data folder; the current folder when not given\n"
        "  SESSION-FILE   a session log: its folder opens with that session chosen\n"
        "  --from-menu    as the desktop's menu starts it: without FOLDER, the last folder\n"
        "                 opened (asked for the first time); errors in a message box\n"
        "  --print-status print the status bar's texts once the first load has ended\n"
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
