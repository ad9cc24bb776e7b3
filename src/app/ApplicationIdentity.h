#pragma once

namespace clavix {

// What the desktop knows the viewer by: its version, the installed desktop entry
// (clavix.desktop) and its icon, found by the installed name "clavix" in the icon theme, or
// the copy built into the program when it runs uninstalled.
void setApplicationIdentity();

}  // namespace clavix
