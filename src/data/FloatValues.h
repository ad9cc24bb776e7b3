#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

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

    std::size_t size() const;
    // Bytes per row: 4 while every value is whole, 8 after.
    std::size_t width() const;
    double operator[](std::size_t row) const {
        if (const auto* whole = std::get_if<0>(&stored_)) {
            return static_cast<double>((*whole)[row]);
        }
        return std::get<1>(stored_)[row];
    }
    // Calls f with the View of the values' form, so that a loop over many rows is compiled once
    // per form and branches on neither.
    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(
            [&f](const auto& stored) {
                using T = typename std::decay_t<decltype(stored)>::value_type;
                return f(View<T>(std::span<const T>(stored)));
            },
            stored_);
    }

    void reserve(std::size_t rows);
    void clear();
    // Drops the rows from `rows` on.
    void truncate(std::size_t rows);
    void append(double value) {
        if (auto* whole = std::get_if<0>(&stored_); whole != nullptr && isStoredWhole(value)) {
            whole->push_back(static_cast<std::int32_t>(value));
        } else {
            toDoubles();
            std::get<1>(stored_).push_back(value);
        }
    }
    void appendAll(const FloatValues& part);
    std::size_t memoryUsage() const;

    // Same form and same values: the stored bytes are equal.
    bool operator==(const FloatValues&) const = default;

    // A value that a 32-bit whole number gives back exactly; not a negative zero, which would
    // come back positive.
    static bool isStoredWhole(double value);

private:
    // Moves to doubles, keeping the reserved room.
    void toDoubles();

    std::variant<std::vector<std::int32_t>, std::vector<double>> stored_;
};

}  // namespace clavix
