#pragma once

#include <QString>
#include <array>

#include "Date.h"

namespace clavix {

// The relative-date conditions of the "Date" column: ranges of days counted from today,
// worked out each time the filter is applied.
enum class DatePeriod {
    Today,
    Yesterday,
    ThisWeek,
    LastWeek,
    EarlierThisWeek,
    ThisMonth,
    LastMonth,
    EarlierThisMonth,
    ThisYear,
    LastYear,
    EarlierThisYear,
};

inline constexpr std::array<DatePeriod, 11> allDatePeriods{
    DatePeriod::Today,     DatePeriod::Yesterday,        DatePeriod::ThisWeek,
    DatePeriod::LastWeek,  DatePeriod::EarlierThisWeek,  DatePeriod::ThisMonth,
    DatePeriod::LastMonth, DatePeriod::EarlierThisMonth, DatePeriod::ThisYear,
    DatePeriod::LastYear,  DatePeriod::EarlierThisYear,
};

// The words the filter description shows for the condition, e.g. "is last week".
QString datePeriodWords(DatePeriod period);

// Inclusive day range; empty when last < first (earlier this week, on its first day).
struct DateRange {
    Date first;
    Date last;

    bool contains(Date date) const { return first <= date && date <= last; }
};

// firstDayOfWeek: 1 for Monday to 7 for Sunday, as Qt::DayOfWeek counts.
DateRange datePeriodRange(DatePeriod period, Date today, int firstDayOfWeek);

// 1 for Monday to 7 for Sunday.
int dayOfWeek(Date date);

}  // namespace clavix
