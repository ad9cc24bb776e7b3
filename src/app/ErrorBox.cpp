/*
 * Prepares error messages for display and shows them in a modal critical message box over the
 * active window, titled with the application's name.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <string_view>

#include "Cp1252.h"
#include "DisplayText.h"

namespace clavix {

// Adds a full stop unless the message is empty or ends in a character at or below '.' in code
// order, such as '.', '!' or a space: "Disk full" becomes "Disk full.".
QString errorBoxText(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= u'.') {
        return message;
    }
    return message + u'.';
}

QString errorMessageText(const char* message) {
    const std::string_view bytes(message);
    return isValidUtf8(bytes)
               ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
               : textFromStored(bytes);
}

void showErrorBox(const QString& message) {
    // The table layer separates the lines of a message with a carriage return alone.
    QString text = errorBoxText(message);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
}

}  // namespace clavix
