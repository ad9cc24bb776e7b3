#pragma once

#include <QString>

namespace clavix {

class TfrmMain;

// For the demo on a machine without a display: once the main window is on screen (the first
// session is loaded by then), saves a picture of it as a PNG file at path, prints the file's
// name and the status bar's texts, and quits. Only the demo's own program does this; the
// viewer writes nothing.
void scheduleDemoScreenshot(TfrmMain& frmMain, const QString& path);

}  // namespace clavix
