/*
 * Turns the command line and the remembered folders into a StartPlan. A path given on the command
 * line comes first. Next is --from-menu with the newest remembered folder, or a request to ask for
 * one. Otherwise the default plan keeps the working directory.
 */
#include "StartPlan.h"

#include <QFileInfo>

namespace clavix {

StartPlan planStart(const CommandLine& commandLine, const QStringList& recentFolders) {
    if (!commandLine.folder.isEmpty()) {
        const QFileInfo given(commandLine.folder);
        // A file opens its folder as an absolute path, with the file's name as the session to
        // choose. Any other path, existing or not, is taken as the folder.
        if (given.isFile()) {
            return {.folder = given.absolutePath(),
                    .sessionFile = given.fileName().toStdString(),
                    .askForFolder = false};
        }
        return {.folder = commandLine.folder, .sessionFile = std::nullopt, .askForFolder = false};
    }
    if (commandLine.fromMenu) {
        if (recentFolders.isEmpty()) {
            return {.folder = {}, .sessionFile = std::nullopt, .askForFolder = true};
        }
        return {
            .folder = recentFolders.front(), .sessionFile = std::nullopt, .askForFolder = false};
    }
    return {};
}

}  // namespace clavix
