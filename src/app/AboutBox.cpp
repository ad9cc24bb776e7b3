#include "AboutBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include "ClavixVersion.h"

namespace clavix {

void showAboutClavix(QWidget* parent) {
    const QString text =
        QCoreApplication::translate(
            "AboutBox",
            "<h3>Clavix %1</h3>"
            "<p>Viewer for the button-press logs of a point-of-sale system.</p>"
            "<p>Built with Qt %2, running on Qt %3.</p>"
            "<p>Released under the MIT licence. Qt is used under the GNU LGPL version 3.</p>")
            .arg(QString::fromLatin1(kVersion), QStringLiteral(QT_VERSION_STR),
                 QString::fromLatin1(qVersion()));
    QMessageBox::about(parent, QCoreApplication::translate("AboutBox", "About Clavix"), text);
}

void addAboutMenu(QWidget& window) {
    auto* aboutClavix =
        new QAction(QCoreApplication::translate("AboutBox", "About Clavix"), &window);
    aboutClavix->setObjectName(QStringLiteral("actionAboutClavix"));
    aboutClavix->setShortcut(QKeySequence::HelpContents);
    aboutClavix->setShortcutVisibleInContextMenu(true);
    QObject::connect(aboutClavix, &QAction::triggered, &window,
                     [&window] { showAboutClavix(&window); });
    window.addAction(aboutClavix);

    auto* aboutQt = new QAction(QCoreApplication::translate("AboutBox", "About Qt"), &window);
    aboutQt->setObjectName(QStringLiteral("actionAboutQt"));
    QObject::connect(aboutQt, &QAction::triggered, &window, [&window] {
        QMessageBox::aboutQt(&window, QCoreApplication::translate("AboutBox", "About Qt"));
    });

    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&window, &QWidget::customContextMenuRequested, &window,
                     [&window, aboutClavix, aboutQt](const QPoint& at) {
                         auto* menu = new QMenu(&window);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addAction(aboutClavix);
                         menu->addAction(aboutQt);
                         menu->popup(window.mapToGlobal(at));
                     });
}

}  // namespace clavix
