#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Date.h"

namespace clavix {

// How the stored text of a record's field reads as a value. A field is stored as text of its
// width; these take exactly those bytes.

// Trailing blanks removed, leading blanks kept; an all-blank text is empty text, not null.
std::string_view readText(std::string_view stored);

// All blank: no value. Otherwise a whole number with an optional sign after leading blanks;
// anything that does not read so (a field of stars, say) is 0.
std::optional<std::int16_t> readSmallInt(std::string_view stored);

// All blank: no value. Otherwise a decimal number with "." as the point; unreadable is 0.
std::optional<double> readFloat(std::string_view stored);

// A binary little-endian 32-bit integer field (type I), narrowed to a small integer; a value
// out of that range reads as 0, like any other unreadable number.
std::optional<std::int16_t> readBinarySmallInt(std::string_view stored);

enum class DateState { Null, Invalid, Valid };
struct StoredDate {
    DateState state = DateState::Null;
    Date date;
};
// YYYYMMDD. No value when the second character is blank or NUL or the sixth or eighth is NUL;
// invalid when month or day is "00" or the numbers make no calendar date of years 1 to 9999.
StoredDate readDate(std::string_view stored);

// Where a stored date was read: the table's full file name, the record (from 1) and the field.
struct DatePlace {
    std::string_view fileName;
    std::uint64_t record = 0;
    std::string_view field;
};

// Reading an invalid date as a date fails with "'0.0' is not a valid timestamp", and on a line
// of its own the record, the field and the stored text, which that text does not tell.
[[noreturn]] void failInvalidDate(const DatePlace& place, std::string_view stored);

// A text cut to a text field's size; a size of 0 cuts nothing.
std::string_view cutToSize(std::string_view text, int size);

}  // namespace clavix
