#pragma once

#include <QList>

class QAction;
class QWidget;

namespace clavix {

// Gives the window "About Clavix" (also on F1) and "About Qt" in its context menu, which
// comes up where no control has a menu of its own: the bottom panel and the status bar. The
// window's own commands, when given, come first in that menu.
void addAboutMenu(QWidget& window, const QList<QAction*>& windowActions = {});

// "Quit" on Ctrl+Q, on every platform: closes the window, which ends the program. Returned
// for the window's menus.
QAction* addQuitAction(QWidget& window);

// The "About Clavix" box: version, purpose, licence and the Qt version in use. Modal.
void showAboutClavix(QWidget* parent);

}  // namespace clavix
