/*
 * Turns a `Value` into display text. Each alternative goes to its own formatter (`to_string` for
 * small integers, `formatFloat`, `formatIsoDate`), and null gives empty text.
 */
#include "Value.h"

#include <charconv>
#include <cstdio>

namespace clavix {

std::string formatFloat(double number) {
    // to_chars is locale-independent, so "." stays the decimal point whatever the user's locale.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string formatIsoDate(Date date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return buffer;
}

std::string Value::AsString() const {
    if (isText()) {
        return asText();
    }
    if (isSmallInt()) {
        return std::to_string(asSmallInt());
    }
    if (isNumber()) {
        return formatFloat(asNumber());
    }
    if (isDate()) {
        return formatIsoDate(asDate());
    }
    return {};
}

}  // namespace clavix
