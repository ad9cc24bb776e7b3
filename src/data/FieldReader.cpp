/*
 * Turns the fixed-width bytes of a DBF record field into values: trimmed text, small integers from
 * text or from a 4-byte binary field, floats, and dates, and it builds the error for a date that
 * reads Invalid. Shared helpers trim blanks and parse signed whole numbers. Each reader keeps "all
 * blank" (no value) apart from "unreadable": an unreadable number reads as 0, and an unreadable
 * date reads as DateState::Invalid.
 */
#include "FieldReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "DbError.h"
#include "FileAccess.h"

namespace clavix {

namespace {

bool isAllBlank(std::string_view text) {
    // An empty text counts as blank as well, so a field of width 0 reads as no value.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        // Returning early keeps the npos result from reaching the length arithmetic below.
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A whole number with an optional sign, the whole text used; nothing otherwise.
std::optional<long> readWholeNumber(std::string_view text) {
    // A lone sign leaves the text empty and reads as nothing. The limit of nine digits keeps the
    // largest value at 999999999, which fits a long; "1234567890" reads as nothing.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Nine digits cannot overflow; longer texts are out of every range read here.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Digits accumulate from the left: "042" gives 0, then 4, then 42.
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::string_view readText(std::string_view stored) {
    const auto last = stored.find_last_not_of(' ');
    // For example, "  AB  " gives "  AB", and a field of blanks gives an empty view.
    return last == std::string_view::npos ? std::string_view() : stored.substr(0, last + 1);
}

std::optional<std::int16_t> readSmallInt(std::string_view stored) {
    if (isAllBlank(stored)) {
        return std::nullopt;
    }
    // Trimming first lets " -12 " read as -12, while a blank inside the number, as in "1 2", makes
    // it unreadable.
    const auto value = readWholeNumber(trimBlanks(stored));
    // An out-of-range value such as "40000" gives the same 0 as an unreadable "***".
    if (!value || *value < -32768 || *value > 32767) {
        return std::int16_t{0};
    }
    return static_cast<std::int16_t>(*value);
}

std::optional<double> readFloat(std::string_view stored) {
    if (isAllBlank(stored)) {
        return std::nullopt;
    }
    std::string_view text = trimBlanks(stored);
    bool negative = false;
    // The text holds at least one non-blank character here, so front() has a character to read.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Order and transaction numbers are whole: up to 15 digits are exact without from_chars.
    if (!text.empty() && text.size() <= 15) {
        std::int64_t whole = 0;
        bool allDigits = true;
        for (const char c : text) {
            allDigits = allDigits && c >= '0' && c <= '9';
            whole = whole * 10 + (c - '0');
        }
        if (allDigits) {
            return static_cast<double>(negative ? -whole : whole);
        }
    }
    // from_chars also takes "inf" and "nan", which are not numbers of a DBF field.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
        // A sign alone, or a text starting with a letter or a star such as "***", reads as 0.0.
        return 0.0;
    }
    double value = 0.0;
    // The sign was removed above, so from_chars sees only digits, a point and an exponent; "1.5e3"
    // reads as 1500.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters ("12.5x"), a value out of range ("1e999") and a non-finite result all
    // read as 0.0.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::optional<std::int16_t> readBinarySmallInt(std::string_view stored) {
    // Fewer than four bytes give no value; any bytes past the fourth are ignored.
    if (stored.size() < 4) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(stored.data());
    // The first byte is the lowest: bytes 39 30 00 00 (hex) give 0x3039, which is 12345, and FF FF
    // FF FF gives -1 once cast to int32.
    const auto raw =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    const auto value = static_cast<std::int32_t>(raw);
    if (value < -32768 || value > 32767) {
        // For example, 70000 lies outside int16 and reads as 0.
        return std::int16_t{0};
    }
    return static_cast<std::int16_t>(value);
}

void failInvalidDate(const DatePlace& place, std::string_view stored) {
    // Each text passes through escapedControls, so a NUL or a line break in the stored bytes
    // neither ends the message nor adds a line to it.
    throw DbError("'0.0' is not a valid timestamp\nRecord " + std::to_string(place.record) +
                  " of " + escapedControls(place.fileName) + ", field " +
                  escapedControls(place.field) + ": \"" + escapedControls(stored) + "\"");
}

std::string_view cutToSize(std::string_view text, int size) {
    // For example, size 5 cuts "abcdefg" to "abcde"; a negative size cuts nothing, just as 0 does.
    return size > 0 && text.size() > static_cast<std::size_t>(size)
               ? text.substr(0, static_cast<std::size_t>(size))
               : text;
}

StoredDate readDate(std::string_view stored) {
    // The buffer starts zero-filled, so a stored text shorter than 8 bytes leaves NULs in the
    // positions it does not reach, and the tests below then treat it as no value.
    char text[8] = {};
    std::memcpy(text, stored.data(), std::min<std::size_t>(stored.size(), 8));
    // A blank second character catches an all-blank field; a NUL at index 5 or 7 catches a short
    // or NUL-padded one.
    if (text[1] == ' ' || text[1] == '\0' || text[5] == '\0' || text[7] == '\0') {
        return {};
    }
    const std::string_view all(text, 8);
    // Month or day "00" is judged Invalid here, before any parsing; every other combination is
    // left to Date::isValid.
    if (all.substr(4, 2) == "00" || all.substr(6, 2) == "00") {
        return {DateState::Invalid, {}};
    }
    // Each part reads as a whole number after leading blanks, or as 0.
    const auto part = [&](std::size_t from, std::size_t length) {
        // Leading blanks are dropped so that " 7" reads 7. "1a", or a trailing blank, reads as 0,
        // which Date::isValid then judges.
        std::string_view digits = all.substr(from, length);
        while (!digits.empty() && digits.front() == ' ') {
            digits.remove_prefix(1);
        }
        return static_cast<int>(readWholeNumber(digits).value_or(0));
    };
    const int year = part(0, 4);
    const int month = part(4, 2);
    const int day = part(6, 2);
    if (!Date::isValid(year, month, day)) {
        return {DateState::Invalid, {}};
    }
    return {DateState::Valid, Date::fromYmd(year, month, day)};
}

}  // namespace clavix
