/*
 * Converts between calendar dates and Date's day numbers with era arithmetic over a March-based
 * year, 400 years making 146097 days. kDayOneOffset rebases the count so that 0001-01-01 is day 1.
 */
#include "Date.h"

namespace clavix {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 0000-03-01 (civil calendar shifted so that the leap day ends the year).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as months 11 and 12 of the previous year, so a leap day falls
    // last.
    year -= month <= 2 ? 1 : 0;
    // Floors the division for negative years so yearOfEra stays in 0-399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Example: March 1 gives (153*0 + 2)/5 = 0, and January 1 gives (153*10 + 2)/5 = 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra);
}

struct Ymd {
    int year;
    int month;
    int day;
};

Ymd civilFromDays(std::int64_t days) {
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year =
        static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// daysFromCivil(1, 1, 1) minus this offset is 1, matching Date's day 1.
const std::int64_t kDayOneOffset = daysFromCivil(1, 1, 1) - 1;

}  // namespace

// Years outside 1-9999 are refused, and February 29 is accepted only in leap years.
bool Date::isValid(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

Date Date::fromYmd(int year, int month, int day) {
    return Date(static_cast<std::int32_t>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kDayOneOffset));
}

// Each accessor redoes the full conversion from the day number.
int Date::year() const {
    return civilFromDays(dayNumber_ + kDayOneOffset).year;
}

int Date::month() const {
    return civilFromDays(dayNumber_ + kDayOneOffset).month;
}

int Date::day() const {
    return civilFromDays(dayNumber_ + kDayOneOffset).day;
}

}  // namespace clavix
