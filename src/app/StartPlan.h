#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "CommandLine.h"

namespace clavix {

// Where the viewer starts. From a terminal or a shortcut in a folder it is the working
// directory or the folder given; a session file given opens its folder with that session
// chosen. From the desktop's menu (--from-menu) with nothing given it is the last folder
// opened, and the first time, when none is remembered, the user is asked once the window is up.
struct StartPlan {
    QString folder;  // to make the working directory; empty: the working directory as it is
    std::optional<std::string> sessionFile;
    bool askForFolder = false;
};

StartPlan planStart(const CommandLine& commandLine, const QStringList& recentFolders);

}  // namespace clavix
