#pragma once

namespace clavix {

class DeskSettings;
class TfrmMain;

// The window's size and place and the grid's column widths and order, as the user left them.
// Restored after the first showing (which places the window as declared), so that nothing
// remembered leaves the declared window, centred, as it is.
void restoreWindowLayout(TfrmMain& frmMain, const DeskSettings& settings);
void saveWindowLayout(const TfrmMain& frmMain, DeskSettings& settings);

}  // namespace clavix
