/*
 * Tracks, with one event filter on the whole application, whether a menu is being opened from the
 * keyboard; when a QMenu then shows, it makes the menu's first usable action active. armed_ is set
 * by a Menu or Shift+F10 key press or a keyboard context-menu event. It is cleared by any other
 * key press, by a mouse press, and once an armed menu has shown.
 */
#include "KeyboardMenus.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace clavix {

namespace {

bool isMenuKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

QAction* firstEnabled(const QMenu& menu) {
    for (QAction* action : menu.actions()) {
        // Separators, hidden actions and disabled actions are skipped; a menu with none left gets
        // no active action.
        if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

void KeyboardMenus::install() {
    auto* application = QCoreApplication::instance();
    const QString name = QStringLiteral("keyboardMenus");
    // The filter is a direct child of the application named keyboardMenus, so finding it makes
    // repeated install calls do nothing.
    if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* menus = new KeyboardMenus(application);
        menus->setObjectName(name);
        application->installEventFilter(menus);
    }
}

bool KeyboardMenus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Every key press rewrites armed_, so a menu opened after any other key does not come
            // up armed.
            armed_ = isMenuKey(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ContextMenu:
            if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
                armed_ = true;
            }
            break;
        case QEvent::MouseButtonPress:
            armed_ = false;
            break;
        case QEvent::Show:
            if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && armed_) {
                armed_ = false;
                if (QAction* first = firstEnabled(*menu)) {
                    menu->setActiveAction(first);
                }
            }
            break;
        default:
            break;
    }
    // The event always goes on to its target; this filter only watches.
    return QObject::eventFilter(watched, event);
}

}  // namespace clavix
