/*
 * Works out the inclusive day range that each relative-date period covers on a given day. All
 * arithmetic is done on day numbers through addDays. datePeriodRange finds the week's start from
 * dayOfWeek and the chosen first day of the week, and finds months and years through wholeMonth
 * and wholeYear. datePeriodWords gives the words shown for each period.
 */
#include "DatePeriod.h"

namespace clavix {

namespace {

Date addDays(Date date, int days) {
    return Date::fromDayNumber(date.dayNumber() + days);
}

Date firstOfMonth(int year, int month) {
    return Date::fromYmd(year, month, 1);
}

DateRange wholeMonth(int year, int month) {
    const int nextYear = month == 12 ? year + 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    // The last day is the day before the next month's first, so month lengths and leap years need
    // no table: month 2 of 2024 ends on 2024-02-29. December rolls into January of the next year.
    return {firstOfMonth(year, month), addDays(firstOfMonth(nextYear, nextMonth), -1)};
}

DateRange wholeYear(int year) {
    return {Date::fromYmd(year, 1, 1), Date::fromYmd(year, 12, 31)};
}

}  // namespace

int dayOfWeek(Date date) {
    // Day 1, 0001-01-01, was a Monday.
    const int offset = (date.dayNumber() - 1) % 7;
    return (offset < 0 ? offset + 7 : offset) + 1;
}

QString datePeriodWords(DatePeriod period) {
    switch (period) {
        case DatePeriod::Today:
            return QStringLiteral("is today");
        case DatePeriod::Yesterday:
            return QStringLiteral("is yesterday");
        case DatePeriod::ThisWeek:
            return QStringLiteral("is this week");
        case DatePeriod::LastWeek:
            return QStringLiteral("is last week");
        case DatePeriod::EarlierThisWeek:
            return QStringLiteral("is earlier this week");
        case DatePeriod::ThisMonth:
            return QStringLiteral("is this month");
        case DatePeriod::LastMonth:
            return QStringLiteral("is last month");
        case DatePeriod::EarlierThisMonth:
            return QStringLiteral("is earlier this month");
        case DatePeriod::ThisYear:
            return QStringLiteral("is this year");
        case DatePeriod::LastYear:
            return QStringLiteral("is last year");
        case DatePeriod::EarlierThisYear:
            return QStringLiteral("is earlier this year");
    }
    return {};
}

DateRange datePeriodRange(DatePeriod period, Date today, int firstDayOfWeek) {
    const int year = today.year();
    const int month = today.month();
    const Date yesterday = addDays(today, -1);
    // Steps back to the most recent firstDayOfWeek, with today counted. A Wednesday (3) with weeks
    // starting on Sunday (7) goes back (3 - 7 + 7) % 7 = 3 days; with weeks starting on Monday (1)
    // it goes back 2 days.
    const Date weekStart = addDays(today, -((dayOfWeek(today) - firstDayOfWeek + 7) % 7));
    switch (period) {
        case DatePeriod::Today:
            return {today, today};
        case DatePeriod::Yesterday:
            return {yesterday, yesterday};
        case DatePeriod::ThisWeek:
            return {weekStart, addDays(weekStart, 6)};
        case DatePeriod::LastWeek:
            return {addDays(weekStart, -7), addDays(weekStart, -1)};
        case DatePeriod::EarlierThisWeek:
            // On the week's first day, yesterday falls before weekStart and the range is empty.
            // The month and year cases below behave the same way on their first day.
            return {weekStart, yesterday};
        case DatePeriod::ThisMonth:
            return wholeMonth(year, month);
        case DatePeriod::LastMonth:
            // January's last month is December of the year before.
            return month == 1 ? wholeMonth(year - 1, 12) : wholeMonth(year, month - 1);
        case DatePeriod::EarlierThisMonth:
            return {firstOfMonth(year, month), yesterday};
        case DatePeriod::ThisYear:
            return wholeYear(year);
        case DatePeriod::LastYear:
            return wholeYear(year - 1);
        case DatePeriod::EarlierThisYear:
            return {Date::fromYmd(year, 1, 1), yesterday};
    }
    // This line is reached only for a value outside the listed enumerators, which gets today
    // alone.
    return {today, today};
}

}  // namespace clavix
