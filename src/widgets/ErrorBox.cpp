/*
 * Formats error texts, decoding their bytes as needed, and shows them in a modal critical message
 * box parented to the active window.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <string>
#include <string_view>

#include "Cp1252.h"

namespace clavix {

QString errorBoxText(const QString& message) {
    // Codes up to '.' count as ending punctuation: "Done" becomes "Done.", but "Done!" and "Done "
    // stay as they are.
    if (message.isEmpty() || message.back().unicode() <= u'.') {
        return message;
    }
    return message + u'.';
}

QString errorMessageText(const char* message) {
    const std::string_view bytes(message);
    // Bytes that are not valid UTF-8 are read as Windows-1252 and converted, so both forms reach
    // QString as UTF-8.
    const std::string utf8 = isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void showErrorBox(const QString& message) {
    // The table layer separates the lines of a message with a carriage return alone.
    QString text = errorBoxText(message);
    // CRLF is collapsed first, so each pair yields one line break and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
}

}  // namespace clavix
