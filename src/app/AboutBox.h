#pragma once

class QWidget;

namespace clavix {

// Gives the window "About Clavix" (also on F1) and "About Qt" in its context menu, which
// comes up where no control has a menu of its own: the bottom panel and the status bar.
void addAboutMenu(QWidget& window);

// The "About Clavix" box: version, purpose, licence and the Qt version in use. Modal.
void showAboutClavix(QWidget* parent);

}  // namespace clavix
