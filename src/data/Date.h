#pragma once

#include <compare>
#include <cstdint>

namespace clavix {

// A calendar date without time of day, held as a day number so that dates compare and sort
// as integers. Day 1 is 0001-01-01 in the proleptic Gregorian calendar.
class Date {
public:
    constexpr Date() = default;
    static constexpr Date fromDayNumber(std::int32_t dayNumber) { return Date(dayNumber); }
    // Only for a valid date (see isValid).
    static Date fromYmd(int year, int month, int day);
    static bool isValid(int year, int month, int day);

    constexpr std::int32_t dayNumber() const { return dayNumber_; }
    int year() const;
    int month() const;
    int day() const;

    friend constexpr auto operator<=>(Date, Date) = default;

private:
    constexpr explicit Date(std::int32_t dayNumber) : dayNumber_(dayNumber) {}
    std::int32_t dayNumber_ = 1;
};

}  // namespace clavix
