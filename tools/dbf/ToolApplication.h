#pragma once

#include <functional>

namespace clavix {

// What a Qt command of clavix-dbf needs around it: the viewer's session watches files for
// follow mode, which needs an application, and drawing needs fonts, so a GUI one (offscreen
// where no display is set).
enum class ToolApplicationKind { Core, Gui };

// Runs work in an application of that kind, made here unless one runs already (as in the
// tests). While the tool's own application runs, Qt's warnings stay off standard error, which
// holds the command's own words only: Qt's platform start looks for its runtime folder and
// warns when XDG_RUNTIME_DIR is not set, as under cron or ssh, where the tool runs most.
void runInApplication(ToolApplicationKind kind, const std::function<void()>& work);

}  // namespace clavix
