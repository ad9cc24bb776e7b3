/*
 * Turns stored values into the text a cell or list shows. Stored texts are converted one byte at a
 * time through cp1252ToUnicode. Dates use the default QLocale's short format, and numbers go
 * through QString::number or formatFloat. displayText(Column, row) reads the typed column storage
 * directly for the four known kinds and falls back to the Value overload for any other kind.
 */
#include "DisplayText.h"

#include <QDate>
#include <QLocale>

namespace clavix {

QString textFromStored(std::string_view stored)
{
    QString text;
    // Each byte usually becomes one UTF-16 unit, so the byte count is enough room in most cases.
    text.reserve(static_cast<qsizetype>(stored.size()));
    for (const char byte : stored) {
        const char32_t code = cp1252ToUnicode(static_cast<unsigned char>(byte));
        // A code point above the 16-bit range needs a surrogate pair, which fromUcs4 builds; a
        // single QChar could not hold it.
        if (code > 0xFFFF) {
            text.append(QString::fromUcs4(&code, 1));
        } else {
            text.append(QChar(static_cast<char16_t>(code)));
        }
    }
    return text;
}

QString shortDateText(Date date)
{
    return QLocale().toString(QDate(date.year(), date.month(), date.day()), QLocale::ShortFormat);
}

QString displayText(const Value& value)
{
    if (value.isText()) {
        return textFromStored(value.asText());
    }
    if (value.isSmallInt()) {
        return QString::number(value.asSmallInt());
    }
    if (value.isNumber()) {
        return QString::fromStdString(formatFloat(value.asNumber()));
    }
    if (value.isDate()) {
        return shortDateText(value.asDate());
    }
}

QString displayText(const Column& column, std::size_t row)
{
    // A null cell shows as an empty QString whatever the column kind.
    if (column.isNull(row)) {
        return {};
    }
    switch (column.kind()) {
        case FieldKind::String:
            return textFromStored(column.text(row));
        case FieldKind::SmallInt:
            return QString::number(column.smallInt(row));
        case FieldKind::Float:
            return QString::fromStdString(formatFloat(column.number(row)));
        case FieldKind::Date:
            return shortDateText(column.date(row));
        default:
            return displayText(column.value(row));
    }
}

}  // namespace clavix
