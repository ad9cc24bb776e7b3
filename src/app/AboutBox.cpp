/*
 * Gives the viewer's windows an about box, a quit action and a right-click menu. addAboutMenu adds
 * an action that shows the about box on the help key, and the first time it runs it also installs
 * one application-wide event filter so that a plain F1 in a modal dialog opens the same box.
 * addQuitAction adds Ctrl+Q, which closes the window it was added to. The about text shows the
 * build's version, the Qt version it was built with and the one it runs on, and a user guide line.
 */
#include "AboutBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include "ClavixVersion.h"

namespace clavix {

namespace {

// F1 in the viewer's other windows (the preview, the filter dialogs), where the main window's
// shortcut does not reach while they are modal. A key that a shortcut of theirs takes never
// comes here as a key press.
class AboutOnF1 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false passes every other event on to its target unchanged.
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only a plain F1 in a dialog window counts. Message boxes are left out so that F1 inside
        // the about box does not open another one over it.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || widget == nullptr ||
            qobject_cast<QDialog*>(widget->window()) == nullptr ||
            qobject_cast<QMessageBox*>(widget->window()) != nullptr) {
            return false;
        }
        // Parented to the dialog so the box opens over it, and true consumes the key.
        showAboutClavix(widget->window());
        return true;
    }
};

}  // namespace

namespace {

QString userGuideLink() {
    // Installed beside the package's other documents; a build tree has it in docs/.
    const QFileInfo installed(QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../share/doc/clavix/user-guide.md"));
    // An installed guide becomes a file link to its canonical path, HTML-escaped because it goes
    // into rich text.
    if (installed.isFile()) {
        return QCoreApplication::translate("AboutBox", "<a href=\"%1\">User guide</a>")
            .arg(QUrl::fromLocalFile(installed.canonicalFilePath()).toString().toHtmlEscaped());
    }
    // Without an installed copy, the line is plain text naming the build tree's file.
    return QCoreApplication::translate("AboutBox", "User guide: docs/user-guide.md");
}

}  // namespace

void showAboutClavix(QWidget* parent) {
    const QString text =
        QCoreApplication::translate(
            "AboutBox",
            "<h3>Clavix %1</h3>"
            "<p>Viewer for the button-press logs of a point-of-sale system.</p>"
            "<p>Built with Qt %2, running on Qt %3.</p>"
            "<p>Released under the MIT licence. Qt is used under the GNU LGPL version 3.</p>"
            "<p>%4</p>")
            .arg(QString::fromLatin1(kVersion), QStringLiteral(QT_VERSION_STR),
                 QString::fromLatin1(qVersion()), userGuideLink());
    QMessageBox::about(parent, QCoreApplication::translate("AboutBox", "About Clavix"), text);
}

QAction* addQuitAction(QWidget& window) {
    auto* quit = new QAction(QCoreApplication::translate("AboutBox", "&Quit"), &window);
    quit->setObjectName(QStringLiteral("actQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutVisibleInContextMenu(true);
    // Triggering closes this window through its normal close path.
    QObject::connect(quit, &QAction::triggered, &window, &QWidget::close);
    // Adding the action to the window keeps its shortcut working even though it is in no menu.
    window.addAction(quit);
    return quit;
}

void addAboutMenu(QWidget& window, const QList<QAction*>& windowActions) {
    auto* aboutClavix =
        new QAction(QCoreApplication::translate("AboutBox", "About Clavix"), &window);
    aboutClavix->setObjectName(QStringLiteral("actionAboutClavix"));
    aboutClavix->setShortcut(QKeySequence::HelpContents);
    aboutClavix->setShortcutVisibleInContextMenu(true);
    QObject::connect(aboutClavix, &QAction::triggered, &window,
                     [&window] { showAboutClavix(&window); });
    window.addAction(aboutClavix);
    QCoreApplication* application = QCoreApplication::instance();
    const QString filterName = QStringLiteral("aboutOnF1");
    // The filter is a named direct child of the application, so calls for several windows install
    // it once.
    if (application->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* filter = new AboutOnF1(application);
        filter->setObjectName(filterName);
        application->installEventFilter(filter);
    }

    auto* aboutQt = new QAction(QCoreApplication::translate("AboutBox", "About Qt"), &window);
    aboutQt->setObjectName(QStringLiteral("actionAboutQt"));
    QObject::connect(aboutQt, &QAction::triggered, &window, [&window] {
        QMessageBox::aboutQt(&window, QCoreApplication::translate("AboutBox", "About Qt"));
    });

    // With this policy, a right-click emits customContextMenuRequested with the point in window
    // coordinates; the menu maps it to global.
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, &window,
                     [&window, windowActions, aboutClavix, aboutQt](const QPoint& at) {
                         auto* menu = new QMenu(&window);
                         // A new menu is made for each request, and this frees it once it closes.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         if (!windowActions.isEmpty()) {
                             menu->addActions(windowActions);
                             menu->addSeparator();
                         }
                         menu->addAction(aboutClavix);
                         menu->addAction(aboutQt);
                         menu->popup(window.mapToGlobal(at));
                     });
}

}  // namespace clavix
