#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "ClavixVersion.h"
#include "CommandLine.h"

namespace clavix {
namespace {

TEST(CommandLine, readsTheFolderHelpVersionAndRefusesTheRest) {
    using Action = CommandLine::Action;
    struct Case {
        QStringList arguments;  // after the program's name
        Action action;
        QString folder;
    };
    const std::vector<Case> cases = {
        {{}, Action::Run, {}},
        {{"/srv/pos/store12"}, Action::Run, "/srv/pos/store12"},
        {{"Store 12"}, Action::Run, "Store 12"},
        {{"--", "-odd name"}, Action::Run, "-odd name"},
        {{"--help"}, Action::ShowHelp, {}},
        {{"-h"}, Action::ShowHelp, {}},
        {{"store", "--help"}, Action::ShowHelp, {}},
        {{"--version"}, Action::ShowVersion, {}},
        {{"-v"}, Action::ShowVersion, {}},
        {{"one", "two"}, Action::Fail, {}},
        {{"--bogus"}, Action::Fail, {}},
        // Qt's own options are passed over, so the line is read before the toolkit starts.
        {{"-platform", "offscreen", "--version"}, Action::ShowVersion, {}},
        {{"--platform=offscreen", "-reverse", "store"}, Action::Run, "store"},
        {{"-style", "fusion", "store", "-bogus"}, Action::Fail, {}},
        {{"--from-menu"}, Action::Run, {}},
        {{"--from-menu", "/srv/pos/BTN00345.DBF"}, Action::Run, "/srv/pos/BTN00345.DBF"},
        {{"--", "-platform"}, Action::Run, "-platform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = parseCommandLine(QStringList{"clavix"} + c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.folder, c.folder);
        EXPECT_EQ(line.error.isEmpty(), c.action != Action::Fail);
        EXPECT_EQ(line.fromMenu, c.arguments.contains("--from-menu"));
    }
}

TEST(CommandLine, failuresSayWhatIsWrong) {
    EXPECT_EQ(parseCommandLine({"clavix", "--bogus"}).error, "Unknown option 'bogus'.");
    EXPECT_EQ(parseCommandLine({"clavix", "one", "two"}).error,
              "Only one folder can be given, not one, two.");
}

TEST(CommandLine, versionAndHelpNameTheProgram) {
    EXPECT_EQ(commandLineVersion(), QStringLiteral("clavix %1\n").arg(kVersion));
    EXPECT_TRUE(commandLineHelp().startsWith("Usage: clavix [FOLDER | SESSION-FILE]\n"));
}

}  // namespace
}  // namespace clavix
