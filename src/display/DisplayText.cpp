/*
 * Converts between stored values and the texts users see and type. displayText uses a typed column
 * accessor or a Value branch for each field kind: numbers go through std::to_chars in
 * writeFloatText, dates through the user's locale's short format, and texts byte by byte from
 * Windows-1252. valueFromText goes the other way. Each kind's parser tries the user's locale
 * first, then a C-locale or ISO fallback, and reports failure as std::invalid_argument built by
 * notAValue. The only state kept between calls is storedFromText's byte table, built once.
 */
#include "DisplayText.h"

#include <QDate>
#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace clavix {

namespace {

// Builds the message the parsers throw and quotes the text as typed, e.g. "'12x' is not a valid
// integer value".
std::invalid_argument notAValue(const QString& text, const char* what) {
    std::string message = "'";
    message.append(text.toStdString()).append("' is not a valid ").append(what);
    return std::invalid_argument(message);
}

// The user's locale reads its own form, such as digits with group separators; the C locale then
// reads plain digits around which blanks were trimmed. A number that fits an int but not 16 bits,
// such as 40000, is refused like a non-number.
Value smallIntFromText(const QString& text) {
    bool ok = false;
    int number = QLocale().toInt(text, &ok);
    if (!ok) {
        number = QLocale::c().toInt(text.trimmed(), &ok);
    }
    if (!ok || number < -32768 || number > 32767) {
        throw notAValue(text, "integer value");
    }
    return Value::smallInt(static_cast<std::int16_t>(number));
}

// Uses the same two-step read as for small integers; any non-finite result the locale parses is
// refused by the isfinite test.
Value numberFromText(const QString& text) {
    bool ok = false;
    double number = QLocale().toDouble(text, &ok);
    if (!ok) {
        number = QLocale::c().toDouble(text.trimmed(), &ok);
    }
    if (!ok || !std::isfinite(number)) {
        throw notAValue(text, "floating point value");
    }
    return Value::number(number);
}

Value dateFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QDate date = QLocale().toDate(trimmed, format);
    // A two-digit year reads as 19yy; take the century that puts it nearest to now instead.
    if (date.isValid() && !format.contains(QLatin1String("yyyy"))) {
        const int thisYear = QDate::currentDate().year();
        while (date.year() < thisYear - 80) {
            date = date.addYears(100);
        }
    }
    // When the short format fails, the YYYY-MM-DD form is tried on the same trimmed text.
    if (!date.isValid()) {
        date = QDate::fromString(trimmed, Qt::ISODate);
    }
    // A date that QDate accepts must also pass Date's own check before one is built.
    if (!date.isValid() || !Date::isValid(date.year(), date.month(), date.day())) {
        throw notAValue(text, "date");
    }
    return Value::date(Date::fromYmd(date.year(), date.month(), date.day()));
}

void appendChars(QString& out, const char* begin, const char* end) {
    out.append(QLatin1String(begin, static_cast<qsizetype>(end - begin)));
}

QString numberText(double number) {
    QString text;
    appendFloatText(text, number);
    return text;
}

}  // namespace

// Writes no terminating NUL; a 16-bit number takes at most six characters ("-32768"), well within
// kNumberTextRoom.
char* writeSmallIntText(char* buffer, std::int16_t number) {
    return std::to_chars(buffer, buffer + kNumberTextRoom, number).ptr;
}

void appendSmallIntText(QString& out, std::int16_t number) {
    // Eight bytes hold the longest form, "-32768".
    char buffer[8];
    appendChars(out, buffer, std::to_chars(buffer, buffer + sizeof buffer, number).ptr);
}

bool showsAsInteger(double number) {
    // Below 2^53 every whole number reads back as the same double from its digits. A zero
    // stored as "-0.00" is zero too, and shows as "0".
    return std::abs(number) < 9007199254740992.0 && number == std::trunc(number);
}

char* writeFloatText(char* buffer, double number) {
    // Making integer digits directly is several times quicker.
    if (showsAsInteger(number)) {
        // The 2^53 bound in showsAsInteger keeps the value within int64. The cast also turns -0.0
        // into 0, so it writes "0" where the fixed form would write "-0".
        return std::to_chars(buffer, buffer + kNumberTextRoom, static_cast<std::int64_t>(number))
            .ptr;
    }
    // Plain decimal form, never an exponent: the shortest fixed-notation text that reads back
    // as the same double. The largest double takes 309 digits, the smallest 324 decimals.
    return std::to_chars(buffer, buffer + kNumberTextRoom, number, std::chars_format::fixed).ptr;
}

void appendFloatText(QString& out, double number) {
    char buffer[kNumberTextRoom];
    appendChars(out, buffer, writeFloatText(buffer, number));
}

QString textFromStored(std::string_view stored) {
    QString text;
    // Each byte becomes one character, so the byte count is normally the final length.
    text.reserve(static_cast<qsizetype>(stored.size()));
    for (const char byte : stored) {
        const char32_t code = cp1252ToUnicode(static_cast<unsigned char>(byte));
        // A code above the 16-bit range needs a surrogate pair, which fromUcs4 builds; any other
        // code is appended as one QChar.
        if (code > 0xFFFF) {
            text.append(QString::fromUcs4(&code, 1));
        } else {
            text.append(QChar(static_cast<char16_t>(code)));
        }
    }
    return text;
}

std::optional<std::string> storedFromText(const QString& text) {
    // The byte-to-code table is built once, on the first call. Each character is then found by
    // scanning all 256 entries, and the lowest byte with that code is stored.
    static const std::array<char32_t, 256> kCodes = [] {
        std::array<char32_t, 256> codes{};
        for (std::size_t byte = 0; byte < codes.size(); ++byte) {
            codes[byte] = cp1252ToUnicode(static_cast<unsigned char>(byte));
        }
        return codes;
    }();
    std::string stored;
    stored.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t code : text.toUcs4()) {
        std::size_t byte = 0;
        while (byte < kCodes.size() && kCodes[byte] != code) {
            ++byte;
        }
        // One character with no Windows-1252 byte makes the whole text unstorable; an empty text
        // gives an empty string, not nothing.
        if (byte == kCodes.size()) {
            return std::nullopt;
        }
        stored.push_back(static_cast<char>(byte));
    }
    return stored;
}

QString shortDateText(Date date) {
    // Converts to QDate only so that the user's locale can format it in its short form.
    return QLocale().toString(QDate(date.year(), date.month(), date.day()), QLocale::ShortFormat);
}

QString displayText(const Value& value) {
    if (value.isText()) {
        return textFromStored(value.asText());
    }
    if (value.isSmallInt()) {
        return QString::number(value.asSmallInt());
    }
    if (value.isNumber()) {
        return numberText(value.asNumber());
    }
    if (value.isDate()) {
        return shortDateText(value.asDate());
    }
    // A value of no kind handled above, such as no value at all, shows as an empty text.
    return {};
}

// Null cells are empty. The four common kinds use the column's typed accessors directly; any other
// kind goes through a Value and the overload above.
QString displayText(const Column& column, std::size_t row) {
    if (column.isNull(row)) {
        return {};
    }
    switch (column.kind()) {
        case FieldKind::String:
            return textFromStored(column.text(row));
        case FieldKind::SmallInt:
            return QString::number(column.smallInt(row));
        case FieldKind::Float:
            return numberText(column.number(row));
        case FieldKind::Date:
            return shortDateText(column.date(row));
        default:
            return displayText(column.value(row));
    }
}

Value valueFromText(FieldKind kind, const QString& text) {
    switch (kind) {
        case FieldKind::String: {
            const auto stored = storedFromText(text);
            // Texts are stored as Windows-1252, so a typed character outside it is refused here
            // rather than stored altered.
            if (!stored) {
                throw notAValue(text, "text of the log");
            }
            return Value::text(*stored);
        }
        case FieldKind::SmallInt:
            return smallIntFromText(text);
        case FieldKind::Float:
            return numberFromText(text);
        case FieldKind::Date:
            return dateFromText(text);
        // Kinds without a text form cannot be typed.
        default:
            throw notAValue(text, "value of this field");
    }
}

}  // namespace clavix
