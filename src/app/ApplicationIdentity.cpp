/*
 * Gives the application its version, its desktop entry name and its window icon. The icon comes
 * from the icon theme, with the copy in the program's resources as the fallback.
 */
#include "ApplicationIdentity.h"

#include <QApplication>
#include <QIcon>

#include "ClavixVersion.h"

namespace clavix {

namespace {

QIcon builtInIcon() {
    QIcon icon;
    // Each size gets its own file, so a request for that size uses that file without scaling.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/clavix/icons/clavix-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace

void setApplicationIdentity() {
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("clavix"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("clavix"), builtInIcon()));
}

}  // namespace clavix
