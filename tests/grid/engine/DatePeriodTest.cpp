/*
 * Tests datePeriodRange and dayOfWeek. datePeriodRange turns a relative period, a today date and a
 * first day of the week into an inclusive range. Ranges are compared as ISO date texts, so a
 * failure shows both ends. The cases number weekdays as QDate::dayOfWeek does, with 1 for Monday,
 * 5 for Friday and 7 for Sunday.
 */
#include "DatePeriod.h"

#include <gtest/gtest.h>

#include <QDate>
#include <tuple>

#include "Value.h"

namespace clavix::testing {
namespace {

std::string rangeText(const DateRange& range) {
    return formatIsoDate(range.first) + ".." + formatIsoDate(range.last);
}

TEST(DatePeriod, rangesCountFromTodayAndTheFirstDayOfTheWeek) {
    const Date friday = Date::fromYmd(2026, 12, 11);
    const Date newYear = Date::fromYmd(2026, 1, 1);  // a Thursday
    struct Case {
        DatePeriod period;
        Date today;
        int firstDay;
        const char* expected;
    };
    // From Friday 11 December, a week starting Monday runs from the 7th to the 13th, one starting
    // Sunday from the 6th to the 12th, and one starting Friday from the 11th to the 17th. The New
    // Year cases cross into the previous year, 2028 has a leap February, and 31 March gives a last
    // month ending on 28 February.
    const std::vector<Case> cases{
        {DatePeriod::Today, friday, 1, "2026-12-11..2026-12-11"},
        {DatePeriod::Yesterday, newYear, 1, "2025-12-31..2025-12-31"},
        {DatePeriod::ThisWeek, friday, 1, "2026-12-07..2026-12-13"},
        {DatePeriod::ThisWeek, friday, 7, "2026-12-06..2026-12-12"},
        {DatePeriod::ThisWeek, friday, 5, "2026-12-11..2026-12-17"},
        {DatePeriod::LastWeek, friday, 1, "2026-11-30..2026-12-06"},
        {DatePeriod::LastWeek, newYear, 7, "2025-12-21..2025-12-27"},
        {DatePeriod::EarlierThisWeek, friday, 1, "2026-12-07..2026-12-10"},
        {DatePeriod::ThisMonth, Date::fromYmd(2028, 2, 10), 1, "2028-02-01..2028-02-29"},
        {DatePeriod::LastMonth, newYear, 1, "2025-12-01..2025-12-31"},
        {DatePeriod::LastMonth, Date::fromYmd(2026, 3, 31), 1, "2026-02-01..2026-02-28"},
        {DatePeriod::EarlierThisMonth, friday, 1, "2026-12-01..2026-12-10"},
        {DatePeriod::ThisYear, friday, 1, "2026-01-01..2026-12-31"},
        {DatePeriod::LastYear, friday, 1, "2025-01-01..2025-12-31"},
        {DatePeriod::EarlierThisYear, friday, 1, "2026-01-01..2026-12-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(datePeriodWords(c.period).toStdString() + " from " + formatIsoDate(c.today));
        EXPECT_EQ(rangeText(datePeriodRange(c.period, c.today, c.firstDay)), c.expected);
    }
}

// Earlier periods end the day before today, so on their first day they hold nothing. 1 January
// 2026 with weeks starting Thursday (4) opens its week, month and year, and neither it nor the day
// before falls in the range.
TEST(DatePeriod, anEarlierPeriodIsEmptyOnItsFirstDay) {
    const Date newYear = Date::fromYmd(2026, 1, 1);
    for (const auto period :
         {DatePeriod::EarlierThisMonth, DatePeriod::EarlierThisYear, DatePeriod::EarlierThisWeek}) {
        EXPECT_FALSE(datePeriodRange(period, newYear, 4).contains(newYear));
        EXPECT_FALSE(datePeriodRange(period, newYear, 4).contains(Date::fromYmd(2025, 12, 31)));
    }
}

TEST(DatePeriod, dayOfWeekAgreesWithTheCalendar) {
    for (const auto& [y, m, d] :
         {std::tuple{1, 1, 1}, {1999, 12, 31}, {2026, 12, 11}, {2028, 2, 29}, {9999, 12, 31}}) {
        // QDate is the reference, across year 1, a leap day and year 9999.
        EXPECT_EQ(dayOfWeek(Date::fromYmd(y, m, d)), QDate(y, m, d).dayOfWeek());
    }
}

}  // namespace
}  // namespace clavix::testing
