#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "Date.h"

namespace clavix {

// One field value: no value (null), a text (Windows-1252 bytes as stored), a small integer,
// a float or a date. Null is distinct from empty text.
class Value {
public:
    Value() = default;
    static Value text(std::string_view text) { return Value(std::string(text)); }
    static Value smallInt(std::int16_t number) { return Value(number); }
    static Value number(double number) { return Value(number); }
    static Value date(Date date) { return Value(date); }

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isText() const { return std::holds_alternative<std::string>(data_); }
    bool isSmallInt() const { return std::holds_alternative<std::int16_t>(data_); }
    bool isNumber() const { return std::holds_alternative<double>(data_); }
    bool isDate() const { return std::holds_alternative<Date>(data_); }

    const std::string& asText() const { return std::get<std::string>(data_); }
    std::int16_t asSmallInt() const { return std::get<std::int16_t>(data_); }
    double asNumber() const { return std::get<double>(data_); }
    Date asDate() const { return std::get<Date>(data_); }

    // The value as text: no value gives empty text; dates as YYYY-MM-DD; numbers in plain
    // decimal, a float in its shortest form of up to 15 significant digits.
    std::string AsString() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    using Data = std::variant<std::monostate, std::string, std::int16_t, double, Date>;
    explicit Value(Data data) : data_(std::move(data)) {}
    Data data_;
};

// The shortest text of a float with at most 15 significant digits ("%.15g"), "." as point.
std::string formatFloat(double number);
// YYYY-MM-DD.
std::string formatIsoDate(Date date);

}  // namespace clavix
