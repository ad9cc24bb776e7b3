/*
 * Chooses the one form in which a build prints its dates. Formats are split into day, month and
 * year fields and the literal text between them. numericDateFormat rebuilds a form with a
 * two-digit day, a two-digit month and a four-digit year from that order and separator.
 * fittingDateForm tries the locale's short form, then that numeric form, then a Latin-digit form
 * with "/", measuring sample dates against every date box, and takes the last of the three when
 * none fits.
 */
#include "DateForm.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "TextLayout.h"

namespace clavix {

namespace {

// A width may exceed its box by up to a millionth and still count as fitting, which absorbs
// floating-point noise in measuring.
constexpr double kTolerance = 1e-6;

enum class DatePart { Day, Month, Year, Other };

struct FormatToken {
    DatePart part = DatePart::Other;
    QString literal;  // for DatePart::Other
};

// A Qt date format as its fields and the literal text between them; weekday names count as
// literal text, since the numeric form leaves them out.
std::vector<FormatToken> tokensOf(const QString& format) {
    std::vector<FormatToken> tokens;
    // Consecutive literal characters, quoted or not, gather into one Other token, so
    // numericDateFormat sees each gap between fields as a single string.
    const auto addLiteral = [&tokens](QChar character) {
        if (tokens.empty() || tokens.back().part != DatePart::Other) {
            tokens.push_back({DatePart::Other, {}});
        }
        tokens.back().literal += character;
    };
    qsizetype at = 0;
    while (at < format.size()) {
        const QChar character = format[at];
        if (character == QLatin1Char('\'')) {
            // An unclosed quote makes the rest of the format literal; two quotes in a row add
            // nothing.
            const qsizetype close = format.indexOf(QLatin1Char('\''), at + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            for (qsizetype inside = at + 1; inside < end; ++inside) {
                addLiteral(format[inside]);
            }
            at = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (at + run < format.size() && format[at + run] == character) {
            ++run;
        }
        // One or two 'd' is the day field; three or more 'd' match no branch below and yield no
        // token at all. Any run of 'M' or 'y' is one field whatever its length.
        if (character == QLatin1Char('d') && run <= 2) {
            tokens.push_back({DatePart::Day, {}});
        } else if (character == QLatin1Char('M')) {
            tokens.push_back({DatePart::Month, {}});
        } else if (character == QLatin1Char('y')) {
            tokens.push_back({DatePart::Year, {}});
        } else if (character != QLatin1Char('d')) {
            for (qsizetype inside = 0; inside < run; ++inside) {
                addLiteral(character);
            }
        }
        at += run;
    }
    return tokens;
}

bool fitsEveryBox(const DateForm& form, const std::vector<DateBox>& boxes, int year) {
    // Every month, and in it every day of the week, for month and weekday names; two-digit
    // days, the widest.
    for (int month = 1; month <= 12; ++month) {
        // The 22nd to the 28th are seven consecutive days, so each weekday appears once in every
        // month tried.
        for (int day = 22; day <= 28; ++day) {
            const QString text = form.text(QDate(year, month, day));
            for (const DateBox& box : boxes) {
                if (box.measure->width(text) > box.width + kTolerance) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

// locale_ is declared before format_, so it is already the default locale when its short format is
// read here.
DateForm::DateForm() : format_(locale_.dateFormat(QLocale::ShortFormat)) {}

DateForm::DateForm(const QLocale& locale, QString format)
    : locale_(locale), format_(std::move(format)) {}

QString numericDateFormat(const QString& format) {
    std::vector<DatePart> order;
    QString separator;
    for (const FormatToken& token : tokensOf(format)) {
        if (token.part == DatePart::Other) {
            // Only the first literal after the first field becomes the separator, and text before
            // any field is ignored: "yyyy. MM. dd." gives ". " here, and "." once the spaces go.
            if (order.size() == 1 && separator.isEmpty()) {
                separator = token.literal;
                separator.remove(QLatin1Char(' '));
            }
        } else if (std::find(order.begin(), order.end(), token.part) == order.end()) {
            order.push_back(token.part);
        }
    }
    // A field named twice is counted once; a format lacking one of the three fields falls back to
    // day, month, year.
    if (order.size() != 3) {
        order = {DatePart::Day, DatePart::Month, DatePart::Year};
    }
    // "d MMM yyyy" leaves only a space, which becomes empty, so it gets "/"; a separator holding
    // letters gets "/" too.
    if (separator.isEmpty() || std::any_of(separator.begin(), separator.end(),
                                           [](QChar character) { return character.isLetter(); })) {
        separator = QStringLiteral("/");
    }
    QString numeric;
    for (const DatePart part : order) {
        if (!numeric.isEmpty()) {
            numeric += separator;
        }
        numeric += part == DatePart::Day     ? QStringLiteral("dd")
                   : part == DatePart::Month ? QStringLiteral("MM")
                                             : QStringLiteral("yyyy");
    }
    return numeric;
}

DateForm fittingDateForm(const QLocale& locale, const std::vector<DateBox>& boxes, int year) {
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const QString numeric = numericDateFormat(shortFormat);
    QString latin = numeric;
    // Every run of characters other than d, M and y becomes "/", so "yyyy.MM.dd" gives
    // "yyyy/MM/dd"; the C locale prints Latin digits.
    latin.replace(QRegularExpression(QStringLiteral("[^dMy]+")), QStringLiteral("/"));
    const std::array<DateForm, 3> candidates{
        DateForm(locale, shortFormat), DateForm(locale, numeric), DateForm(QLocale::c(), latin)};
    // With no boxes at all, the first candidate fits at once.
    for (const DateForm& candidate : candidates) {
        if (fitsEveryBox(candidate, boxes, year)) {
            return candidate;
        }
    }
    return candidates.back();
}

}  // namespace clavix
