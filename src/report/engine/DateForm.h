#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <vector>

namespace clavix {

class TextMeasure;

// The form in which a report prints dates: one form for every date of a build, so that a
// column of dates reads alike and the footer's date matches the rows'.
class DateForm {
public:
    // The user's short date form.
    DateForm();
    DateForm(const QLocale& locale, QString format);

    QString text(QDate date) const { return locale_.toString(date, format_); }
    const QString& format() const { return format_; }

    friend bool operator==(const DateForm& left, const DateForm& right) {
        return left.locale_ == right.locale_ && left.format_ == right.format_;
    }

private:
    QLocale locale_;
    QString format_;
};

// A box a date prints in: its font's measure and the width its text may take.
struct DateBox {
    const TextMeasure* measure = nullptr;
    double width = 0.0;
};

// The locale's short date form where every date of the year fits every box; otherwise its
// numeric short form with a four-digit year, day, month and year in the locale's order and
// with its separator; otherwise that form in Latin digits with "/". A printout is evidence: a
// date cut to the width of its box would lose its year.
DateForm fittingDateForm(const QLocale& locale, const std::vector<DateBox>& boxes, int year);

// "dd", "MM" and "yyyy" in the order a date format names day, month and year, joined by its
// first separator without spaces ("/" when that leaves nothing): "d MMM yyyy" gives
// "dd/MM/yyyy", "yyyy. MM. dd." gives "yyyy.MM.dd".
QString numericDateFormat(const QString& format);

}  // namespace clavix
