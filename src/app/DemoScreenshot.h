#pragma once

namespace clavix {

class TfrmMain;

// For a machine without a display: when the environment variable CLAVIX_SCREENSHOT names a
// PNG file, the viewer saves a picture of the main window there once the window is on screen
// (the first session is loaded by then), prints the file's name and the status bar's texts,
// and quits. Does nothing when the variable is not set.
void scheduleDemoScreenshot(TfrmMain& frmMain);

}  // namespace clavix
