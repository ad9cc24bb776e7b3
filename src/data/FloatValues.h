#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "NarrowRows.h"

namespace clavix {

// A float column's values, stored as 32-bit whole numbers while every value is one, as order
// and transaction numbers are, and as doubles from the first value that is not. Either way
// each reads as the double it was given, so the narrow form changes no result.
class FloatValues {
public:
    // The values of one form, read as doubles.
    template <typename T>
    class View {
    public:
        explicit View(std::span<const T> stored) : stored_(stored) {}
        std::size_t size() const { return stored_.size(); }
        double operator[](std::size_t row) const { return static_cast<double>(stored_[row]); }

    private:
        std::span<const T> stored_;
    };

    std::size_t size() const { return stored_.size(); }
    // Bytes per row: 4 while every value is whole, 8 after.
    std::size_t width() const { return stored_.width(); }
    double operator[](std::size_t row) const {
        if (const auto* whole = stored_.as<std::int32_t>()) {
            return static_cast<double>((*whole)[row]);
        }
        return (*stored_.as<double>())[row];
    }
    // Calls f with the View of the values' form, so that a loop over many rows is compiled once
    // per form and branches on neither.
    template <typename F>
    decltype(auto) visit(F&& f) const {
        return stored_.visit<View>(std::forward<F>(f));
    }

    void reserve(std::size_t rows) { stored_.reserve(rows); }
    void clear() { stored_.clear(); }
    // Drops the rows from `rows` on.
    void truncate(std::size_t rows) { stored_.truncate(rows); }
    void append(double value) {
        if (auto* whole = stored_.as<std::int32_t>(); whole != nullptr && isStoredWhole(value)) {
            whole->push_back(static_cast<std::int32_t>(value));
        } else {
            toDoubles();
            stored_.as<double>()->push_back(value);
        }
    }
    void appendAll(const FloatValues& part);
    std::size_t memoryUsage() const { return stored_.memoryUsage(); }

    // Same form and same values: the stored bytes are equal.
    bool operator==(const FloatValues&) const = default;

    // A value that a 32-bit whole number gives back exactly; not a negative zero, which would
    // come back positive.
    // Inline, as a copy asks once per row.
    static bool isStoredWhole(double value) {
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::int32_t>::max();
        // A NaN fails every comparison, so it is kept as a double; in range, the round trip
        // through a whole number tells a fraction.
        return value >= lowest && value <= highest &&
               static_cast<double>(static_cast<std::int32_t>(value)) == value &&
               !(value == 0.0 && std::signbit(value));
    }

private:
    // Moves to doubles, unless there already.
    void toDoubles();

    NarrowRows<std::int32_t, double> stored_;
};

}  // namespace clavix
